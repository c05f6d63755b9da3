/*
 * Runs one rewarded ad unit on top of an ad network: load, show, wait for the reward, report. The
 * network's callbacks hold a Ref and do nothing once the component is gone. A hidden ad starts the
 * next load at once, then waits up to kRewardWaitSeconds for checkWatched before giving AdsManager
 * one result. Delayed work runs as tasks owned by the game object, under one tag per purpose, so a
 * new task replaces the one before it.
 */
#include "services/ads.h"

#include "engine/core/engine.h"
#include "services/ads_manager.h"
#include "services/service_settings.h"
#include "services/service_ui.h"

namespace qm {
namespace {

// Unscaled time keeps these waits running when the game's time scale is zero; the owner and tag
// are what StopOwnerTag finds them by.
TaskOptions Unscaled(GameObject& owner, std::string_view tag) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.tag = std::string(tag);
  options.owner = &owner;
  options.surviveDeactivation = true;
  return options;
}

double RealNow() { return Engine::Get().time().unscaledTime; }

}  // namespace

void MediationAds::Initialize(std::unique_ptr<IAdNetwork> network) {
  // network_ covers the gap before the network answers, while isInitialize is still false.
  if (isInitialize || network_) return;
  network_ = std::move(network);
  const ServiceSettings& settings = ServiceSettings::Get();
  rv_id_00 = settings.rewardedAdUnitId.empty() ? "rewarded" : settings.rewardedAdUnitId;
  network_->SetSdkKey(settings.adSdkKey);
  Ref<MediationAds> self(this);
  network_->Initialize([self] {
    MediationAds* ads = self.Get();
    if (!ads) return;
    AdNetworkListener listener;
    listener.loadFailed = [self](const std::string&, int) {
      MediationAds* ads = self.Get();
      if (!ads) return;
      TaskScheduler& tasks = Engine::Get().tasks();
      // Drops a retry that is still waiting, so repeated failures leave one pending reload.
      tasks.StopOwnerTag(ads->gameObject(), "CorLoaded");
      tasks.After(kLoadRetrySeconds, [self] {
        if (MediationAds* again = self.Get()) again->LoadRewardedAd();
      }, Unscaled(ads->gameObject(), "CorLoaded"));
    };
    listener.displayFailed = [self](const std::string&, int) {
      if (MediationAds* ads = self.Get()) ads->LoadRewardedAd();
    };
    listener.hidden = [self](const std::string&) {
      if (MediationAds* ads = self.Get()) ads->OnHidden();
    };
    listener.receivedReward = [self](const std::string&) {
      if (MediationAds* ads = self.Get()) ads->checkWatched = true;
    };
    // The listener is in place before the first load, so a failure of that load already leads to a
    // retry.
    ads->network_->SetListener(std::move(listener));
    ads->LoadRewardedAd();
    ads->isInitialize = true;
  });
}

bool MediationAds::IsRewardedAdReady() const { return network_ && network_->IsRewardedAdReady(rv_id_00); }

void MediationAds::LoadRewardedAd() {
  if (!network_) return;
  Engine::Get().tasks().StopOwnerTag(gameObject(), "CorLoaded");
  network_->LoadRewardedAd(rv_id_00);
}

bool MediationAds::ShowRewardVideoAds() {
  if (!IsRewardedAdReady()) return false;
  // Cleared for each showing, so a reward left from an earlier video cannot count for this one.
  checkWatched = false;
  TaskScheduler& tasks = Engine::Get().tasks();
  tasks.StopOwnerTag(gameObject(), "CorShowAdsKey");
  Ref<MediationAds> self(this);
  Routine routine;
  routine.Do([] { ServiceUI::ShowLoading(100); })
      .WaitFrames(2)
      .Do([self] {
        if (MediationAds* ads = self.Get()) ads->network_->ShowRewardedAd(ads->rv_id_00);
      });
  tasks.Start(std::move(routine), Unscaled(gameObject(), "CorShowAdsKey"));
  return true;
}

void MediationAds::OnHidden() {
  LoadRewardedAd();
  TaskScheduler& tasks = Engine::Get().tasks();
  tasks.StopOwnerTag(gameObject(), "CorEndKey");
  Ref<MediationAds> self(this);
  auto since = std::make_shared<double>(0);
  Routine routine;
  routine
      .Do([since] {
        ServiceUI::ShowLoading(5);
        *since = RealNow();
      })
      .WaitUntil([self, since] {
        // The reward may arrive before or after the hidden callback: a flag already set ends the
        // wait at once, and without one the timeout turns the result into Failure.
        MediationAds* ads = self.Get();
        return !ads || ads->checkWatched || RealNow() - *since >= kRewardWaitSeconds;
      })
      .Do([self] {
        ServiceUI::Send("SetLockClosePopupSetting", MakeParamSet(false));
        MediationAds* ads = self.Get();
        const bool watched = ads && ads->checkWatched;
        if (ads) ads->checkWatched = false;
        if (AdsManager::IsValid()) AdsManager::Instance().EndRewardVideoAds(watched ? eResult::Success : eResult::Failure);
      })
      .WaitSeconds(0.2)
      .Do([] { ServiceUI::HideLoading(); });
  tasks.Start(std::move(routine), Unscaled(gameObject(), "CorEndKey"));
}

void MediationAdsAdapter::Initialize() {
  // pending_ is moved away below, so a second call does nothing.
  if (component_ || !pending_) return;
  World& world = Engine::Get().world();
  GameObject& object = world.CreateObject("MediationAds");
  Engine::Get().scenes().DontDestroyOnLoad(object);
  component_ = Ref<MediationAds>(object.AddComponent<MediationAds>());
  component_->Initialize(std::move(pending_));
}

}  // namespace qm
