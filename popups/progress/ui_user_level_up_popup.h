// The user level-up popup: the new level with the castle's health and the
// turret's attack at the level before and at the new one. A tap during its
// opening speeds it up, the next closes it; closing re-checks the content
// locks, announces content the level opens, redraws the marks and the
// arena's top bar and lets the lobby start a tutorial the level calls for.
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/widget.h"

namespace qm {

class UIUserLevelUpPopupModel : public PopupModel {
 public:
  // The castle's health and the turret's attack at a user level, whole.
  static int GetCalsCastleHPStat(int level);
  static int GetCalcTurretStat(int level);
};

class UIUserLevelUpPopupView : public UIWidgetOf<UIBasePopupView<UIUserLevelUpPopupModel>> {
 public:
  Slot<Label> TextLevel, TextCastleHPPrev, TextCastleHPCurrent, TextTurretAtkPrev, TextTurretAtkCurrent;
  Slot<Button> Frame;  // the whole body takes the taps

  void OnEnter(UIUserLevelUpPopupModel& model) override;
  void OnRefresh() override;
  void OnFrameClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenUserLevelUpPpoup": no parameters (a PopupCallback is taken).
class UIUserLevelUpPopupState : public UIPopupSubState<UIUserLevelUpPopupModel, UIUserLevelUpPopupView> {
 public:
  std::string popupName = "UIUserLevelUpPopup";
  std::string_view PopupName() const override { return popupName; }
  // After the popup's own exit: locks, the unlock toast, marks, top bar, tutorial check.
  void OnExit() override;
};

}  // namespace qm
