/*
 * Carries one rewarded-video request from the game to the ads adapter and its result back. A
 * request ends at once, shows an ad that is ready, or polls once a second until an ad comes or the
 * checks run out. The pending callback and the log record are the shared state: both endings take
 * them out, so a late second result finds no one to tell. Initialize has to run before a request
 * can reach an adapter.
 */
#include <utility>
#include "services/ads_manager.h"

#include "app/sound_manager.h"
#include "data/data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/desktop_ad_network.h"
#include "services/log_manager.h"
#include "services/service_settings.h"
#include "services/service_ui.h"

namespace qm {
namespace {

void RestoreSound() {
  if (SoundManager::IsValid()) SoundManager::Instance().UpdateSoundMute();
}

}  // namespace

void AdsManager::Initialize(std::unique_ptr<IAdNetwork> network) {
  if (Ads) return;  // once a run
  if (!network) network = std::make_unique<DesktopAdNetwork>();
  Ads = std::make_unique<MediationAdsAdapter>(std::move(network));
  Ads->Initialize();
}

void AdsManager::SendAdEvent(std::string_view key) const {
  LogRecord event = LogData::Create(key);
  if (logData) {
    if (const TableLogEventData* row = logData->TableLogEventData())
      event->SetParameters(LogParameter<>::Create("LogParameter_AdPlaceName", row->subName));
  }
  LogManager::SendEvent(event.get());
}

void AdsManager::ShowRewardVideoAds(ResultCallback onComplete, LogRecord record) {
  // Stops the wait of an earlier request, which would otherwise go on counting and show or fail an
  // ad on behalf of this one.
  Engine::Get().tasks().StopOwnerTag(gameObject(), kWaitTag);
  // A replaced request still hears of its end, so whoever waits on it (a
  // close lock, an overlay) is let go.
  if (ResultCallback replaced = std::exchange(OnRewardVideoComplete, nullptr)) replaced(eResult::Failure);
  OnRewardVideoComplete = std::move(onComplete);
  logData = std::move(record);

  // Counts as watched though no video plays: a record passed in still sends the watch event.
  if (Data::Game().HasReward(eRewardType::NoAds)) {
    EndRewardVideoAds(eResult::Success);
    return;
  }
  if (!Ads) {
    if (!ServiceSettings::Get().adsWatchedWithoutAdapter) {
      Log::Warning("Rewarded video asked for before the ads started");
      EndRewardVideoAds(eResult::Failure);
      return;
    }
    ServiceUI::ShowLoading(1);
    TaskOptions options{TaskSegment::Unscaled, std::string(kWaitTag), &gameObject(), true};
    Engine::Get().tasks().After(1, [] { AdsManager::Instance().EndRewardVideoAds(eResult::Success); }, options);
    return;
  }
  SendAdEvent("LogEvent_Try_AD_RV");
  if (Ads->IsRewardedAdReady()) {
    Ads->ShowRewardVideoAds();
    if (SoundManager::IsValid()) SoundManager::Instance().SetSoundMute(true);
    return;
  }
  auto timer = std::make_shared<int>(kReadyChecks);
  ServiceUI::ShowLoading(float(kReadyChecks) * 1.2f);
  Routine routine;
  routine.WaitSeconds(1).Then([timer] {
    AdsManager& ads = AdsManager::Instance();
    // Readiness is tested before the count, so with 5 checks an ad that becomes ready by the fifth
    // second still plays; only without one does the count of 0 fail the request.
    --*timer;
    if (ads.Ads && ads.Ads->IsRewardedAdReady()) {
      ads.Ads->ShowRewardVideoAds();
      // Silent while it plays, however long the ad took to come.
      if (SoundManager::IsValid()) SoundManager::Instance().SetSoundMute(true);
      return Wait::Done();
    }
    if (*timer <= 0) {
      ads.FailNoAd();
      return Wait::Done();
    }
    return Wait::Seconds(1).Again();
  });
  Engine::Get().tasks().Start(std::move(routine), {TaskSegment::Unscaled, std::string(kWaitTag), &gameObject(), true});
}

void AdsManager::FailNoAd() {
  // Has to come before the reset, because SendAdEvent takes the place name from logData.
  SendAdEvent("LogEvent_Fail_AD_RV");
  logData.reset();
  if (ResultCallback callback = std::exchange(OnRewardVideoComplete, nullptr)) callback(eResult::Failure);
  RestoreSound();
  ServiceUI::HideLoading();
  ServiceUI::ToastKey("Localize_Toast_20");
}

void AdsManager::EndRewardVideoAds(eResult result) {
  // The record and the callback are both taken out before the callback runs, so a callback that
  // asks for another video keeps the new request's state.
  LogRecord record = std::move(logData);
  if (ResultCallback callback = std::exchange(OnRewardVideoComplete, nullptr)) callback(result);
  if (result == eResult::Success && record) LogManager::SendEventADWatch(record.get());
  RestoreSound();
}

}  // namespace qm
