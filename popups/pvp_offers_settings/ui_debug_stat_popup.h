// The unit stats popup, a development view of a battle: it follows one unit
// on the field and lists its current and maximum stats every frame. Opened
// as a single popup, so a second opening re-targets it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class GameUnit;
class RectTransform;
class UIAbility;

class UIDebugStatPopupModel : public PopupModel {
 public:
  // Pooled: a unit that went back to its pool reads as gone.
  Ref<GameUnit> Unit;

  using PopupModel::OnEnter;
  void OnEnter(GameUnit* unit);
};

class UIDebugStatPopupView : public UIBasePopupView<UIDebugStatPopupModel> {
 public:
  Ref<RectTransform> RTWindow;
  Ref<Label> TextLevel;
  std::vector<Ref<UIAbility>> TextStatList;     // current values
  std::vector<Ref<UIAbility>> TextStatMaxList;  // maximum values

  void OnEnter(UIDebugStatPopupModel& model) override;
  void OnRefresh() override;
  // The per-frame step: while the unit lives its rows follow it; a dead
  // unit's last values stay.
  void OnFrame();
  void OnClosePopup();
  // "{0:0.0#}": at least one and at most two decimals.
  static std::string StatText(float value);

  // "RTWindow", "TextLevel", "CloseButton" (paths), "TextStatList",
  // "TextStatMaxList" (lists of UIAbility rows).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  // Writes every stat of the unit's block, then "AnimationTimeScale", while rows last.
  void OnReflashAbility(std::vector<Ref<UIAbility>>& list, int index, bool isMax);
  static void OnReflashStat(std::vector<Ref<UIAbility>>& list, int& index, const std::string& name, float value);

  PvPViewFields fields_;
};

class UIDebugStatPopupState : public UIPopupSubState<UIDebugStatPopupModel, UIDebugStatPopupView> {
 public:
  std::string_view PopupName() const override { return "UIDebugStatPopup"; }
  void OnEnterModel() override;
  // The same popup asked for again while on top: it follows the new unit.
  void SetOpen(ParamSet nextParams) override;
  void OnUpdate() override;
  void OnExit() override;
};

}  // namespace qm
