// The popups around a PvP battle's start and pauses: the artifact choice
// (three PvP artifacts, never below level 10, 10 s to pick; the opponent's
// drawn at the same time), the reveal of both artifacts (sometimes after a
// short wait as if the opponent still chose), and the waiting popup after the
// player left the game, which freezes the battle and counts down the rest of
// a 30 s allowance before the battle is given up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/popup_callback.h"
#include "battle/flow/ui/battle_freeze.h"
#include "data/artifact_data.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/date_time.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UIArtifact;

class UIGamePvPArtifactSelectPopupModel : public PopupModel {
 public:
  static constexpr int OfferCount = 3;
  // Every offered artifact is at least this level.
  static constexpr int OfferLevel = 10;

  // The offer: the profile's own records at level 10 or more, else copies at level 10.
  std::vector<ArtifactData*> MineArtifactDataList;
  ArtifactData* EnemyArtifactData = nullptr;
  ArtifactData* SelectArfifact = nullptr;
  bool IsPossibleClose = false;

  void OnEnter(PopupCallback callback) override;

 private:
  std::vector<std::unique_ptr<ArtifactData>> copies_;
};

class UIGamePvPArtifactSelectPopupView : public UIBasePopupView<UIGamePvPArtifactSelectPopupModel> {
 public:
  static constexpr std::string_view keyArtifactSelectTimer = "keyArtifactSelectTimer";
  static constexpr double ChoiceSeconds = 10;

  Ref<Label> TextSelectAbility;
  std::vector<Ref<UIArtifact>> Artifacts;
  Ref<Label> TextTimer;
  Ref<Image> ImageProgress;

  void OnEnter(UIGamePvPArtifactSelectPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  void OnConfirmClick();
  // The choice ends: the pick is stored and the popup closes.
  void OnForceSelect();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void OnTimer(double elapsed);
  std::string paths_[4];
  std::vector<std::string> artifactPaths_;
};

class UIGamePvPArtifactSelectPopupState
    : public UIPopupSubState<UIGamePvPArtifactSelectPopupModel, UIGamePvPArtifactSelectPopupView> {
 public:
  std::string popupName = "UIGamePvPArtifactSelectPopup";
  std::string_view PopupName() const override { return popupName; }
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
  void OnEvent(EventMessage& msg) override;
};

class UIGamePvPArtifactSelectAfterPopupModel : public PopupModel {
 public:
  // Seconds before the opponent's artifact shows; 0 shows it at once.
  float waitSec = 0;
  bool IsPossibleClose = false;

  using PopupModel::OnEnter;
  // `timeSec`: how long the choice was open.
  void OnEnter(float timeSec, PopupCallback callback);
};

class UIGamePvPArtifactSelectAfterPopupView : public UIBasePopupView<UIGamePvPArtifactSelectAfterPopupModel> {
 public:
  Ref<UIArtifact> ArtifactMine, ArtifactEnemy;
  Ref<Transform> GoEnemyQuestion, GoDesc;

  void OnEnter(UIGamePvPArtifactSelectAfterPopupModel& model) override;
  void OnRefresh() override;
  void OnComplete();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[4];
};

class UIGamePvPArtifactSelectAfterPopupState
    : public UIPopupSubState<UIGamePvPArtifactSelectAfterPopupModel, UIGamePvPArtifactSelectAfterPopupView> {
 public:
  std::string popupName = "UIGamePvPArtifactSelectAfterPopup";
  std::string_view PopupName() const override { return popupName; }
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
  void OnEnterModel() override;
};

class UIPvPWaitngForPlayerPopupModel : public PopupModel {
 public:
  static constexpr double Allowance = 30;

  DateTime StartTime;
  // The rest of the allowance, seconds.
  float Duration = 0;
  bool IsPossibleClose = false;

  using PopupModel::OnEnter;
  // `focusOutTime`: when the player left, on the device clock.
  void OnEnter(DateTime focusOutTime, PopupCallback callback);
};

class UIPvPWaitngForPlayerPopupView : public UIBasePopupView<UIPvPWaitngForPlayerPopupModel> {
 public:
  static constexpr std::string_view TimerKey = "PvPWaitngForPlayer";

  Ref<Label> TextDesc;

  void OnEnter(UIPvPWaitngForPlayerPopupModel& model) override;
  void OnRefresh() override;
  void OnExit() override;
  // The allowance ran out: the battle is given up.
  void Complete();
  void OnResumeClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[2];
};

class UIPvPWaitngForPlayerPopupState
    : public UIPopupSubState<UIPvPWaitngForPlayerPopupModel, UIPvPWaitngForPlayerPopupView> {
 public:
  std::string popupName = "UIPvPWaitngForPlayerPopup";
  std::string_view PopupName() const override { return popupName; }
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
  void OnEnterModel() override;
  // A second absence while open: counted again from the first one.
  void SetOpen(ParamSet nextParams) override;
  void OnEnter() override;
  void OnExit() override;
};

}  // namespace qm
