// What the game asks of an ad-mediation SDK for rewarded videos: a key, a
// start, and per ad unit load, is-ready and show, with the SDK's events.
// Events reach the listener on the game thread, never inside the call that
// caused them. After every shown video "hidden" comes; "received reward"
// comes before it or shortly after when the video was watched to the end.
#pragma once

#include <functional>
#include <string>

namespace qm {

struct AdNetworkListener {
  std::function<void(const std::string& unit)> loaded;
  std::function<void(const std::string& unit, int errorCode)> loadFailed;
  std::function<void(const std::string& unit, int errorCode)> displayFailed;
  std::function<void(const std::string& unit)> displayed;
  std::function<void(const std::string& unit)> clicked;
  std::function<void(const std::string& unit)> hidden;
  std::function<void(const std::string& unit)> receivedReward;
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  virtual void SetSdkKey(const std::string& key) = 0;
  // Starts the SDK; `initialised` runs once it is up.
  virtual void Initialize(std::function<void()> initialised) = 0;
  virtual void SetListener(AdNetworkListener listener) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) = 0;
  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual void ShowRewardedAd(const std::string& unit) = 0;
  // The SDK's own debugging view; the desktop one prints its state.
  virtual void ShowMediationDebugger() {}
};

}  // namespace qm
