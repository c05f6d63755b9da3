// The two popups between a spent PvP ticket and the battle: the find
// opponent popup pretends to search for 1.5 to 3 s under a random tip, then
// the match popup shows both sides (emblem, nickname, crowns, deck) and
// counts down from 5 before it asks the lobby for the PvP battle. The player
// can close neither. Both timings run in the states, so a popup without its
// template still leads to the battle.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scheduler.h"
#include "engine/ui/label.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UIEmblem;
class UICharacterSmallIcon;
class PlayerPvPUserData;

class UIPvPFindOpponentPopupModel : public PopupModel {
 public:
  bool IsPossibleClose = false;
  float Duration = 0;  // seconds of the pretended search

  void OnEnter(PopupCallback callback) override;
};

class UIPvPFindOpponentPopupView : public UIBasePopupView<UIPvPFindOpponentPopupModel> {
 public:
  Ref<Label> TextTip;

  void OnEnter(UIPvPFindOpponentPopupModel& model) override;
  void OnRefresh() override {}
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  PvPViewFields fields_;
};

class UIPvPFindOpponentPopupState : public UIPopupSubState<UIPvPFindOpponentPopupModel, UIPvPFindOpponentPopupView> {
 public:
  std::string_view PopupName() const override { return "UIPvPFindOpponentPopup"; }
  void OnEnter() override;
  void OnExit() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }

 private:
  TaskHandle search_;
};

class UIPvPMatchOpponentPopupModel : public PopupModel {
 public:
  static constexpr int kCountDownFrom = 5;
  int CountDownSec = kCountDownFrom;

  void OnEnter(PopupCallback callback) override;
};

class UIPvPMatchOpponentPopupView : public UIBasePopupView<UIPvPMatchOpponentPopupModel> {
 public:
  Ref<UIEmblem> EmblemMine, EmblemEnemy;
  Ref<Label> TextMineNickName, TextMineTrophy, TextEnemyNickName, TextEnemyTrophy, TextCountDown;
  std::vector<Ref<UICharacterSmallIcon>> MineSmallIcons, EnemyeSmallIcons;

  void OnEnter(UIPvPMatchOpponentPopupModel& model) override;
  void OnRefresh() override;
  // The count as it stands: "Localize_Common_292" with the seconds, or empty at 0.
  void ShowCountDown(int seconds);
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void DrawSide(const PlayerPvPUserData* side, const Ref<UIEmblem>& emblem, const Ref<Label>& name,
                const Ref<Label>& trophy, const std::vector<Ref<UICharacterSmallIcon>>& icons);
  PvPViewFields fields_;
};

class UIPvPMatchOpponentPopupState
    : public UIPopupSubState<UIPvPMatchOpponentPopupModel, UIPvPMatchOpponentPopupView> {
 public:
  std::string_view PopupName() const override { return "UIPvPMatchOpponentPopup"; }
  void OnEnter() override;
  void OnExit() override;
  bool IsPossibleClose() override { return false; }

 private:
  // One step of the count: the text, or at 0 the scene request.
  void Tick();
  TaskHandle countDown_;
};

}  // namespace qm
