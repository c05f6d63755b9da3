// The rewarded-video adapter AdsManager drives, and the one implementation
// over an ad-mediation SDK: MediationAds, a component kept for the whole run,
// loads the rewarded ad, retries failed loads every 3 s, shows it behind the
// loading overlay and decides after "hidden" whether the video was watched.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "services/ad_network.h"

namespace qm {

class IAds {
 public:
  virtual ~IAds() = default;
  virtual bool IsValid() const = 0;
  virtual void Initialize() = 0;
  virtual bool IsRewardedAdReady() = 0;
  // False when no ad is ready.
  virtual bool ShowRewardVideoAds() = 0;
  virtual void LoadRewardAd() = 0;
};

class MediationAds : public Component {
 public:
  static constexpr double kLoadRetrySeconds = 3;
  static constexpr double kRewardWaitSeconds = 2.5;

  bool isInitialize = false;
  std::string rv_id_00;  // the rewarded ad unit
  bool checkWatched = false;

  // Takes the SDK and starts it (once).
  void Initialize(std::unique_ptr<IAdNetwork> network);
  bool IsRewardedAdReady() const;
  bool ShowRewardVideoAds();
  void LoadRewardedAd();
  IAdNetwork* network() const { return network_.get(); }

 private:
  void OnHidden();
  std::unique_ptr<IAdNetwork> network_;
};

// The adapter over the component; the SDK it is given goes to the component.
class MediationAdsAdapter : public IAds {
 public:
  explicit MediationAdsAdapter(std::unique_ptr<IAdNetwork> network) : pending_(std::move(network)) {}
  bool IsValid() const override { return bool(component_); }
  bool IsInitialize() const { return component_ && component_->isInitialize; }
  void Initialize() override;
  // Ready when the component is missing, as the front then has nothing to wait for.
  bool IsRewardedAdReady() override { return !component_ || component_->IsRewardedAdReady(); }
  bool ShowRewardVideoAds() override { return component_ && component_->ShowRewardVideoAds(); }
  void LoadRewardAd() override {
    if (component_) component_->LoadRewardedAd();
  }
  MediationAds* component() const { return component_.Get(); }

 private:
  std::unique_ptr<IAdNetwork> pending_;
  Ref<MediationAds> component_;
};

}  // namespace qm
