// The ad reward chance the lobby offers after a battle: a fixed amount of
// gold or gems for one rewarded video, under a line of the king's advice.
// It cannot be closed for its first seconds; a watched video closes it,
// counts the day's chance and hands the reward to the reward popup.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/animation_player.h"
#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_delayed_close.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UIAdRewardChancePopupModel : public PopupModel {
 public:
  qm::RewardData RewardData;
  bool IsPossibleClose = false;
  const std::vector<std::string> DescKeyAll = {"Localize_Popup_King_Advice_1", "Localize_Popup_King_Advice_2",
                                               "Localize_Popup_King_Advice_3"};
  // Without the town there is no advice about it.
  const std::vector<std::string> DescKeys = {"Localize_Popup_King_Advice_1", "Localize_Popup_King_Advice_3"};
};

class UIAdRewardChancePopupView : public UIBasePopupView<UIAdRewardChancePopupModel> {
 public:
  static constexpr std::string_view KeyChanceCloseAnim = "KeyChanceCloseAnim";
  // Seconds of game time before the popup may be closed.
  static constexpr float kCloseDelay = 3.f;

  Ref<Label> TextDesc, TextAmount;
  Ref<Image> ImageIcon;
  Ref<AnimationPlayer> AnimationClose;
  Ref<Button> ButtonAds;

  void OnEnter(UIAdRewardChancePopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  // The video; a watched one closes the popup and grants.
  void OnAdsClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string descPath_, amountPath_, iconPath_, closePath_, adsPath_;
  // Its token also tells a late video answer that the popup has gone.
  DelayedCloseControl closeDelay_;
};

class UIAdRewardChancePopupState : public UIPopupSubState<UIAdRewardChancePopupModel, UIAdRewardChancePopupView> {
 public:
  std::string_view PopupName() const override { return "UIAdRewardChancePopup"; }
  // (RewardData) or (RewardData, PopupCallback).
  void OnEnterModel() override;
  void OnEnter() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
};

}  // namespace qm
