// The small popups of an arena battle: the pause (continue, give up, sound
// on or off), the result (arena number and gold), the special-ability
// choice, the wave clear (its close calls the next wave) and the arena's
// monster information (which the player may turn off for good). All but the
// wave clear freeze the battle while open.
#pragma once

#include <string>
#include <vector>

#include "battle/flow/ui/battle_freeze.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

struct ArenaData;

// A popup state that stops the battle while it is open.
template <class TModel, class TView>
class UIFreezingPopupState : public UIPopupSubState<TModel, TView> {
 public:
  void OnEnter() override {
    UIPopupSubState<TModel, TView>::OnEnter();
    BattleFreeze::Enter();
  }
  void OnExit() override {
    UIPopupSubState<TModel, TView>::OnExit();
    BattleFreeze::Exit();
  }
};

// --- pause ---

class UIGamePausePopupModel : public PopupModel {};

class UIGamePausePopupView : public UIBasePopupView<UIGamePausePopupModel> {
 public:
  Ref<Image> ImageSound;

  void OnEnter(UIGamePausePopupModel& model) override;
  void OnRefresh() override;
  // Both sounds off when either is on, else both on.
  void OnSoundClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[4];
};

class UIGamePausePopupState : public UIFreezingPopupState<UIGamePausePopupModel, UIGamePausePopupView> {
 public:
  std::string popupName = "UIGamePausePopup";
  std::string_view PopupName() const override { return popupName; }
  // "OnPausePopupHome" gives up (the battle's gold forfeited first);
  // "OnPausePopupContinue" goes on.
  void OnEvent(EventMessage& msg) override;
};

// --- result ---

class UIGameResultPopupModel : public PopupModel {};

class UIGameResultPopupView : public UIBasePopupView<UIGameResultPopupModel> {
 public:
  Ref<Label> TextChapterName, TextGold;

  // No open animation or sound.
  void OnEnter(UIGameResultPopupModel& model) override;
  void OnRefresh() override;
  void OnConfirmClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[3];
};

class UIGameResultPopupState : public UIFreezingPopupState<UIGameResultPopupModel, UIGameResultPopupView> {
 public:
  std::string popupName = "UIGameResultPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEvent(EventMessage& msg) override;
};

// --- special ability ---

class UIGameSpecialAbilityPopupModel : public PopupModel {};

class UIGameSpecialAbilityPopupView : public UIBasePopupView<UIGameSpecialAbilityPopupModel> {
 public:
  static constexpr std::string_view LevelText = "특수 어빌리티 선택";
  Ref<Label> TextLevel;
  Ref<Transform> Temp_Tooptip;

  void OnEnter(UIGameSpecialAbilityPopupModel& model) override;
  void OnRefresh() override;
  void Temp_OnInfoButtonPressed_0() {}
  void Temp_OnInfoButtonPressed_1() {}
  void Temp_OnInfoButtonPressed_2() {}
  void Temp_DisableTooltip() { SetShown(Temp_Tooptip, false); }

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[2];
};

class UIGameSpecialAbilityPopupState
    : public UIFreezingPopupState<UIGameSpecialAbilityPopupModel, UIGameSpecialAbilityPopupView> {
 public:
  std::string popupName = "UIGameSpecialAbilityPopup";
  std::string_view PopupName() const override { return popupName; }
  // The slots take touches again.
  void OnExit() override;
};

// --- wave clear ---

class UIGameWaveClearPopupModel : public PopupModel {};

class UIGameWaveClearPopupView : public UIBasePopupView<UIGameWaveClearPopupModel> {
 public:
  // Shows the template as it is: no animation, no sound.
  void OnEnter(UIGameWaveClearPopupModel& model) override { Model = &model; }
  void OnRefresh() override {}
};

class UIGameWaveClearPopupState : public UIPopupSubState<UIGameWaveClearPopupModel, UIGameWaveClearPopupView> {
 public:
  std::string popupName = "UIGameWaveClearPopup";
  std::string_view PopupName() const override { return popupName; }
  // The next wave is summoned.
  void OnExit() override;
};

// --- arena monster information ---

class UIArenaMonsterInfoPopupModel : public PopupModel {
 public:
  std::vector<std::string> appaerMonsterKeyList;
  qm::ArenaData* ArenaData = nullptr;

  void OnEnter(PopupCallback callback) override;
};

class UIArenaMonsterInfoPopupView : public UIBasePopupView<UIArenaMonsterInfoPopupModel> {
 public:
  Ref<Label> TextTitle, TextDesc;
  std::vector<Ref<Image>> ImageMonsters;

  void OnEnter(UIArenaMonsterInfoPopupModel& model) override;
  void OnRefresh() override;
  // Never again for this arena; the popup closes.
  void OnDontReplayClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[3];
  std::vector<std::string> imagePaths_;
};

class UIArenaMonsterInfoPopupState
    : public UIFreezingPopupState<UIArenaMonsterInfoPopupModel, UIArenaMonsterInfoPopupView> {
 public:
  std::string popupName = "UIArenaMonsterInfoPopup";
  std::string_view PopupName() const override { return popupName; }
};

}  // namespace qm
