// The free card pack: a pack every few hours from a fixed cycle of gift keys
// whose last is the best, and extra packs for rewarded videos up to a daily
// limit. The popup shows the next pack and the cycle's last, then the take
// button, or the cool-down the arena screen's timer counts with the ad
// button beside it. Only free takes restart the cool-down; each take is
// checked against the profile, whoever sent it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class Timer;

class UIFreeCardPackPopupModel : public PopupModel {
 public:
  qm::RewardData RewardData;                      // the next pack
  std::optional<qm::RewardData> LastRewardData;  // the cycle's last, made once

  void OnEnter(PopupCallback callback) override;
  void OnEnterRewardData();
  // The cycle moves on, back to its start past the last key.
  void OnRewardCount();
  // A free take: the cool-down starts now and the cycle moves on.
  void OnReward();
  bool IsLastReward() const;
  bool IsAdsReward() const;
  // The cycle's keys and the cool-down in hours, from the tuning tables.
  static int CycleLength();
};

class UIFreeCardPackPopupView : public UIBasePopupView<UIFreeCardPackPopupModel> {
 public:
  static constexpr std::string_view KeyFreeCardPackTimer = "FreeCardPackTimer";

  Ref<Label> TextButtonDesc, TextLastReward, TextCoolTime, TextAdsCount;
  Ref<Image> ImageReward, ImageLastReward;
  Ref<Transform> GoLastReward, GoRewardButton, GoCoolTime, GoAdsButton;
  Ref<Button> ButtonReward, ButtonAds, ButtonInfo;

  void OnEnter(UIFreeCardPackPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  void OnRewardClick();
  // Checks the day's limit before the video; a watched one takes a pack.
  void OnAdsRewardClick();
  void OnInfoClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  // The one tick handler this view keeps on the shared timer; the timer
  // itself belongs to the arena screen and is never stopped here.
  void RemoveTick();
  std::string paths_[15];
};

class UIFreeCardPackPopupState : public UIPopupSubState<UIFreeCardPackPopupModel, UIFreeCardPackPopupView> {
 public:
  std::string_view PopupName() const override { return "UIFreeCardPackPopup"; }
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;

 private:
  void OnFreeTake();
  void OnAdsTake();
};

}  // namespace qm
