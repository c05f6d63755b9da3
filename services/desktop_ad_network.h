// The desktop's ad network: an ad is ready a moment after it is asked to
// load, and showing it plays a generated video (the video catalogue's clip
// named by the settings) in a full-screen overlay with a close button.
// Watching to the end grants the reward just before "hidden"; closing early
// is a skip. Tests script the network: ready only after some seconds, failed
// loads, a display failure, or a show that ends by itself (watched, closed
// early, rewarded late, never hidden) without the overlay.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "services/ad_network.h"
#include "services/rewarded_video_overlay.h"

namespace qm {



struct ScriptedAdShow {
  enum class Ending { Watched, ClosedEarly, DisplayFails, NeverHidden };
  Ending ending = Ending::Watched;
  double videoSeconds = 0.3;
  // When the reward comes, in seconds after "hidden"; below 0, just before it.
  double rewardAfterHidden = -1;
};

class DesktopAdNetwork : public IAdNetwork {
 public:
  // Seconds from a load request to a ready ad.
  double readySeconds = 0.1;
  // The next ad is ready only after this many seconds (once).
  std::optional<double> nextReadySeconds;
  // This many loads fail before one succeeds.
  int failLoads = 0;
  // Shows that end by script, in order; with none left the overlay plays.
  std::deque<ScriptedAdShow> shows;

  int loadRequests = 0;
  int showRequests = 0;
  std::string sdkKey;

  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void Initialize(std::function<void()> initialised) override;
  void SetListener(AdNetworkListener listener) override { listener_ = std::move(listener); }
  bool IsRewardedAdReady(const std::string& unit) override;
  void LoadRewardedAd(const std::string& unit) override;
  void ShowRewardedAd(const std::string& unit) override;
  void ShowMediationDebugger() override;

  // The overlay of the video playing now; null when none plays.
  RewardedVideoOverlay* overlay() const { return overlay_.Get(); }

 private:
  void Emit(double seconds, std::function<void(const AdNetworkListener&)> event);
  void Finish(const std::string& unit, bool watched);

  AdNetworkListener listener_;
  bool loading_ = false;
  bool loaded_ = false;
  double readyAt_ = 0;  // real seconds
  Ref<RewardedVideoOverlay> overlay_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // answers still due see it expire
};

}  // namespace qm
