/*
 * Imitates an ad network with one ad shared by all units. Loading sets the time at which the ad
 * becomes ready, and showing uses it up, then plays either the next scripted show or the overlay.
 * Outcomes reach the listener through Emit, never directly from the call that caused them, so
 * callers see the same delayed callbacks in both cases.
 */
#include "services/desktop_ad_network.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/rewarded_video_overlay.h"
#include "services/service_settings.h"
#include "services/stand_in_file.h"

namespace qm {
namespace {

double RealNow() { return Engine::Get().time().unscaledTime; }

constexpr int kNoFillError = 204;
constexpr int kNotReadyError = -24;

}  // namespace

void DesktopAdNetwork::Initialize(std::function<void()> initialised) { AnswerLater(0, std::move(initialised)); }

void DesktopAdNetwork::Emit(double seconds, std::function<void(const AdNetworkListener&)> event) {
  // The listener is read when the event fires, as a callback of the SDK would.
  AnswerLater(seconds, [this, life = std::weak_ptr<int>(life_), event = std::move(event)] {
    // life_ dies with the network, so an expired pointer means that `this` is gone and listener_
    // must not be touched.
    if (!life.expired()) event(listener_);
  });
}

bool DesktopAdNetwork::IsRewardedAdReady(const std::string&) { return loaded_ && RealNow() >= readyAt_; }

void DesktopAdNetwork::LoadRewardedAd(const std::string& unit) {
  ++loadRequests;
  if (loaded_ || loading_) return;
  // A failing load leaves loaded_ unset and nextReadySeconds untouched, so the special delay is
  // kept for the first load that succeeds.
  if (failLoads > 0) {
    --failLoads;
    Emit(readySeconds, [unit](const AdNetworkListener& l) {
      if (l.loadFailed) l.loadFailed(unit, kNoFillError);
    });
    return;
  }
  const double wait = nextReadySeconds.value_or(readySeconds);
  nextReadySeconds.reset();
  // Set at once although the ad is not ready until readyAt_; this makes a repeated load during the
  // wait a no-op.
  loaded_ = true;
  readyAt_ = RealNow() + wait;
  Emit(wait, [unit](const AdNetworkListener& l) {
    if (l.loaded) l.loaded(unit);
  });
}

void DesktopAdNetwork::ShowRewardedAd(const std::string& unit) {
  ++showRequests;
  ScriptedAdShow show;
  const bool scripted = !shows.empty();
  if (scripted) {
    show = shows.front();
    shows.pop_front();
  }
  // The scripted show is already used up here, even when the ad was not ready. loaded_ stays as it
  // was, so a loaded ad survives a failed display.
  if (!IsRewardedAdReady(unit) || show.ending == ScriptedAdShow::Ending::DisplayFails) {
    Emit(0, [unit](const AdNetworkListener& l) {
      if (l.displayFailed) l.displayFailed(unit, kNotReadyError);
    });
    return;
  }
  loaded_ = false;
  Emit(0, [unit](const AdNetworkListener& l) {
    if (l.displayed) l.displayed(unit);
  });
  if (!scripted) {
    overlay_ = Ref<RewardedVideoOverlay>(
        RewardedVideoOverlay::Open(ServiceSettings::Get().adVideoClip, [this, life = std::weak_ptr<int>(life_), unit](bool watched) {
          if (!life.expired()) Finish(unit, watched);
        }));
    return;
  }
  if (show.ending == ScriptedAdShow::Ending::NeverHidden) return;
  const bool watched = show.ending == ScriptedAdShow::Ending::Watched;
  // The order of the two events is the point of the script. With videoSeconds 0.3 and a negative
  // rewardAfterHidden, the reward is queued before hidden, both at 0.3; with 0.5, hidden comes at
  // 0.3 and the reward at 0.8.
  if (watched && show.rewardAfterHidden < 0) {
    Emit(show.videoSeconds, [unit](const AdNetworkListener& l) {
      if (l.receivedReward) l.receivedReward(unit);
    });
  }
  Emit(show.videoSeconds, [unit](const AdNetworkListener& l) {
    if (l.hidden) l.hidden(unit);
  });
  if (watched && show.rewardAfterHidden >= 0) {
    Emit(show.videoSeconds + show.rewardAfterHidden, [unit](const AdNetworkListener& l) {
      if (l.receivedReward) l.receivedReward(unit);
    });
  }
}

void DesktopAdNetwork::Finish(const std::string& unit, bool watched) {
  if (watched) {
    Emit(0, [unit](const AdNetworkListener& l) {
      if (l.receivedReward) l.receivedReward(unit);
    });
  }
  Emit(0, [unit](const AdNetworkListener& l) {
    if (l.hidden) l.hidden(unit);
  });
}

void DesktopAdNetwork::ShowMediationDebugger() {
  Log::Info("Ad network (desktop): " + std::string(loaded_ ? (IsRewardedAdReady("") ? "ad ready" : "ad loading") : "no ad") +
            ", " + std::to_string(loadRequests) + " loads, " + std::to_string(showRequests) + " shows, " +
            std::to_string(shows.size()) + " scripted shows left");
}

}  // namespace qm
