// The popups that end a PvP battle: the win (crowns, the win-streak line, the
// tier's gold with a rewarded-video offer that multiplies it), the defeat
// (the crowns lost) and the surrender question that gives the battle up.
// Win and defeat build on the generic result popups; the gold is taken once,
// by the plain confirm or by one watched video.
#pragma once

#include <functional>
#include <string>

#include "app/backend_service.h"
#include "battle/flow/ui/ui_game_clear_popup.h"
#include "battle/flow/ui/ui_game_failed_popup.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UIGamePvPWinPopupModel : public UIBaseGameClearPopupModel {
 public:
  float GoldMultiRate = 1;
  bool IsNormalGoldMulti = true;
  // Set once the gold went to the reward popup: it is taken only once.
  bool IsRewardTaken = false;
  // Shows a rewarded video and reports its result; the ad service's by
  // default (tests set their own).
  std::function<void(std::function<void(eResult)>)> ShowRewardedVideo;

  void OnEnter(PopupCallback callback) override;
  int Star() const override;
  int Trophy() const override;
  bool IsReward() const override { return !RewardDataList.empty(); }
  // The streak part of the crowns: (streak - 1) x the crowns a streak adds.
  int GetBonusCrown() const;
  RewardData* GetRewardData();
  // The gold times the offer's rate (the stored reward itself changes).
  RewardData* GetRewardMultiGoldData();
};

class UIGamePvPWinPopupView : public UIBaseGameClearPopupView<UIGamePvPWinPopupModel> {
 public:
  std::string keyAnimationPaperName_1 = "UIGamePvPResultPopupPaperPanel_1";
  std::string keyAnimationPaperName_2 = "UIGamePvPResultPopupPaperPanel_2";
  Ref<Transform> GoContinueWin;
  Ref<Label> TextContinueWin;
  Ref<Transform> GoAdsNormalGold, GoAdsSpecialGold;
  Ref<Label> TextAdsNormalGoldRate, TextAdsSpecialGoldRate;

  void OnEnter(UIGamePvPWinPopupModel& model) override;
  void OnRefresh() override;
  Routine Cor_Anim() override;
  void OnSkipClick() override;
  // Takes the plain gold.
  void OnConfirmClick() override;
  // The rewarded-video offer: the gold times the rate after a watched video.
  void OnOpenBoxClick() override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void TakeReward(RewardData* reward);
  std::string paths_[6];
  std::string buttonPaths_[4];
};

class UIGamePvPWinPopupState : public UIBaseGameClearPopupState<UIGamePvPWinPopupModel, UIGamePvPWinPopupView> {
 public:
  std::string popupName = "UIGamePvPWinPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEvent(EventMessage& msg) override;
};

class UIGamePvPLosePopupModel : public UIBaseGameFailedPopupModel {
 public:
  int Trophy() const override;
  int SubTrophy() const override;
  // The crowns the written loss took from the profile (never below 0, so
  // fewer than the table's share near 0); the table's share before one is.
  int ShownSubTrophy() const override;
};

class UIGamePvPLosePopupView : public UIBaseGameFailedPopupView<UIGamePvPLosePopupModel> {
 public:
  std::string keyGameClearPopupPaperPanel_1 = "UIGamePvPResultPopupPaperPanel_1";
  std::string keyGameClearPopupPaperPanel_2 = "UIGamePvPResultPopupPaperPanel_2";

  Routine Cor_Anim() override;
  void OnSkipClick() override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string skipPath_, buttonPath_;
};

class UIGamePvPLosePopupState : public UIBaseGameFailedPopupState<UIGamePvPLosePopupModel, UIGamePvPLosePopupView> {
 public:
  std::string popupName = "UIGamePvPLosePopup";
  std::string_view PopupName() const override { return popupName; }
};

class UIGamePvPSurrenderPopupModel : public PopupModel {};

class UIGamePvPSurrenderPopupView : public UIBasePopupView<UIGamePvPSurrenderPopupModel> {
 public:
  void OnEnter(UIGamePvPSurrenderPopupModel& model) override {
    UIBasePopupView<UIGamePvPSurrenderPopupModel>::OnEnter(model);
    OnRefresh();
  }
  void OnRefresh() override {}
  // Gives up: the battle's gold is forfeited before the defeat is written.
  void OnConfirmClick();
  // Goes on.
  void OnCloseClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[2];
};

// Not freezing: the battle goes on behind the question.
class UIGamePvPSurrenderPopupState : public UIPopupSubState<UIGamePvPSurrenderPopupModel, UIGamePvPSurrenderPopupView> {
 public:
  std::string popupName = "UIGamePvPSurrenderPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEnter() override;
};

}  // namespace qm
