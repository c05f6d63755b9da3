// The town's two rewarded-video offers. The multiply offer follows a full
// mine's collection: a video adds one or two times the collected amount
// again. The hire-carpenter offer lets a second upgrade start while the one
// builder is busy: a video runs the caller's payment. Neither can be closed
// for its first seconds; a failed video leaves it open and changes nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/animation_player.h"
#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_delayed_close.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UIIdleCurrencyMultiAdChancePopupModel : public PopupModel {
 public:
  // The extra part only: the collected amount itself is already the player's.
  qm::RewardData RewardData;
  bool IsPossibleClose = false;
  float rewardRate = 2;

  using PopupModel::OnEnter;
  // Keeps a copy: the caller's record stays as it was.
  void OnEnter(const qm::RewardData& reward, PopupCallback callback);
};

class UIIdleCurrencyMultiAdChancePopupView : public UIBasePopupView<UIIdleCurrencyMultiAdChancePopupModel> {
 public:
  static constexpr std::string_view KeyIdleCurrencyCloseAnim = "KeyIdleCurrencyCloseAnim";
  static constexpr float kCloseDelay = 3.f;

  Ref<Image> ImageRewardIcon;
  Ref<Label> TextAmount;
  Ref<Transform> GoAdMulti, GoAdThree;
  Ref<AnimationPlayer> AnimationClose;
  Ref<Button> ButtonAds;

  void OnEnter(UIIdleCurrencyMultiAdChancePopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  void OnAdsClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[6];
  // Its token also tells a late video answer that the popup has gone.
  DelayedCloseControl closeDelay_;
};

// "OpenIdleCurrencyMultiAdsChancePopup": (RewardData) or (RewardData, PopupCallback).
class UIIdleCurrencyMultiAdChancePopupState
    : public UIPopupSubState<UIIdleCurrencyMultiAdChancePopupModel, UIIdleCurrencyMultiAdChancePopupView> {
 public:
  std::string_view PopupName() const override { return "UIIdleCurrencyMultiAdChancePopup"; }
  void OnEnterModel() override;
  void OnEnter() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
};

class UIHireCarpenterAdPopupModel : public PopupModel {
 public:
  bool IsPossibleClose = false;
};

class UIHireCarpenterAdPopupView : public UIBasePopupView<UIHireCarpenterAdPopupModel> {
 public:
  static constexpr std::string_view KeyHireCarpenterAdCloseAnim = "KeyHireCarpenterAdCloseAnim";
  static constexpr float kCloseDelay = 2.f;

  Ref<AnimationPlayer> AnimationClose;
  Ref<Button> ButtonAds;

  void OnEnter(UIHireCarpenterAdPopupModel& model) override;
  void OnExit() override;
  // Draws nothing of its own.
  void OnRefresh() override {}
  // A watched video closes the popup, then runs the opening's confirm action.
  void OnAdsClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[2];
  // Its token also tells a late video answer that the popup has gone.
  DelayedCloseControl closeDelay_;
};

// "OpenHireCarpenterAdPopup": (PopupCallback) whose confirm action pays the upgrade.
class UIHireCarpenterAdPopupState : public UIPopupSubState<UIHireCarpenterAdPopupModel, UIHireCarpenterAdPopupView> {
 public:
  std::string_view PopupName() const override { return "UIHireCarpenterAdPopup"; }
  void OnEnterModel() override;
  void OnEnter() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
};

}  // namespace qm
