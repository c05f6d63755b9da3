// Stand-ins for the reward popups the battle results and the lobby open until
// the reward popups of their own land: the reward popup grants its reward when it opens,
// reveals it in a moment of real time, then sends "ClosePopup" and
// "CloseRewardPopup" and leaves; a box's callback is run as the reward
// summary after it would (its confirm), a single reward's close action once.
// The booster package popup grants the bought booster, saves and announces it.
#pragma once

#include <memory>
#include <string>

#include "app/popup_callback.h"
#include "data/reward_data.h"
#include "services/log_data.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

// "OpenRewardPopup": EventParam<RewardData, std::shared_ptr<LogData>, PopupCallback>
// (or EventParam<RewardData, PopupCallback>, EventParam<RewardData,
// std::shared_ptr<LogData>> or EventParam<RewardData>), granted and saved at
// entry with its contents drawn once; or EventParam<GrantedReward,
// std::shared_ptr<LogData>, PopupCallback>, already granted: only revealed.
class UIRewardPopupStandIn : public UISubState_Base {
 public:
  // Seconds of real time the reveal stands for.
  static constexpr float RevealSeconds = 0.5f;

  RewardData Reward;
  std::shared_ptr<LogData> Log;
  PopupCallback Callback;
  // "SetRewardPopupLockClose": a normal close is refused; the popup runs
  // its close action itself at the end of the reveal.
  bool isLockClose = false;

  void OnEnter() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;
  bool IsPossibleClose() override { return IsCanClose && !isLockClose; }

 private:
  void OnRevealed();
  std::shared_ptr<int> opening_;
  bool revealed_ = false;
  bool ran_ = false;
};

// "OpenBoostPackagePopup": EventParam<eRewardType, PopupCallback>.
class UIBoostPackagePopupStandIn : public UISubState_Base {
 public:
  eRewardType RewardType = eRewardType::None;
  PopupCallback Callback;

  void OnEnter() override;
  void OnExit() override;
  // A successful purchase: the booster's package is bought,
  // "OnShopGrowthBoosterPackagePurchase" goes to the UI with it, and the popup closes.
  void OnPurchaseSuccess();
};

}  // namespace qm
