// The front the game calls for a rewarded video: it decides whether a video
// is needed at all (the no-ads package), waits up to five one-second checks
// for an ad behind the loading overlay, mutes the sound while one plays,
// reports the result once and sends the ad events. Created on first use and
// kept for the whole run.
#pragma once

#include <memory>

#include "foundation/singleton.h"
#include "services/ads.h"
#include "services/purchase_manager.h"

namespace qm {

class AdsManager : public MonoSingletonWithCreateDontDestory<AdsManager> {
 public:
  static constexpr int kReadyChecks = 5;  // one a second
  static constexpr std::string_view kWaitTag = "AdsManagerWait";

  std::unique_ptr<IAds> Ads;
  ResultCallback OnRewardVideoComplete;
  LogRecord logData;

  // Creates the adapter over `network`; without one, over the desktop's ad
  // network stand-in.
  void Initialize(std::unique_ptr<IAdNetwork> network = nullptr);
  bool IsRewardedAdReady() const { return Ads && Ads->IsRewardedAdReady(); }
  // A request while another waits replaces it; the replaced one gets Failure.
  void ShowRewardVideoAds(ResultCallback onComplete, LogRecord record);
  // The video's result: to the pending callback, once.
  void EndRewardVideoAds(eResult result);
  bool IsPending() const { return bool(OnRewardVideoComplete); }

 private:
  void SendAdEvent(std::string_view key) const;
  void FailNoAd();
};

}  // namespace qm
