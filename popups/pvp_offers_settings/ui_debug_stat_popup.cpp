/*
 * Lists a battle unit's current and maximum stats in two columns of rows and keeps the window at
 * the unit's position. The state takes the unit from its parameters and hands it to the model, and
 * on each update asks the view to redraw while the unit is alive. Opening it again goes through
 * SetOpen, which swaps the unit and makes the view enter anew. Rows are hidden on entry and shown
 * as stats are written, so both columns depend on that order.
 */
#include "popups/pvp_offers_settings/ui_debug_stat_popup.h"

#include "app/localize_manager.h"
#include "battle/units/ability_data.h"
#include "battle/units/game_unit.h"
#include "battle/units/game_unit_model.h"
#include "engine/core/enum_table.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "foundation/util_wait.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_ability.h"

namespace qm {

namespace {

// Null for parameters of another kind; the view then shows no rows and an empty level.
GameUnit* UnitOf(const ParamSet& params) { return IsType<GameUnit*>(params) ? Cast<GameUnit*>(params)->item1 : nullptr; }

}  // namespace

void UIDebugStatPopupModel::OnEnter(GameUnit* unit) { Unit = Ref<GameUnit>(unit); }

void UIDebugStatPopupState::OnEnterModel() {
  UIPopupSubState<UIDebugStatPopupModel, UIDebugStatPopupView>::OnEnterModel();
  // Parameters of another kind open on no unit rather than the last one.
  Model->OnEnter(UnitOf(StateParams));
}

void UIDebugStatPopupState::SetOpen(ParamSet nextParams) {
  StateParams = std::move(nextParams);
  if (!Model) Model = std::make_unique<UIDebugStatPopupModel>();
  Model->OnEnter(UnitOf(StateParams));
  // Entering the view again hides the rows of the previous unit and renews the level, which a
  // plain refresh would not do.
  if (UIDebugStatPopupView* view = View()) view->OnEnter(*Model);
}

void UIDebugStatPopupState::OnUpdate() {
  UIPopupSubState<UIDebugStatPopupModel, UIDebugStatPopupView>::OnUpdate();
  if (UIDebugStatPopupView* view = View()) view->OnFrame();
}

void UIDebugStatPopupState::OnExit() {
  UIPopupSubState<UIDebugStatPopupModel, UIDebugStatPopupView>::OnExit();
  // Time goes back to normal speed whenever the popup closes, whatever scale was in force.
  Util::SetTimeScale(1);
}

bool UIDebugStatPopupView::LoadFields(const Fields& fields) {
  fields_.Read(fields, {"RTWindow", "TextLevel", "CloseButton"});
  fields_.ReadList(fields, "TextStatList");
  fields_.ReadList(fields, "TextStatMaxList");
  return UIBasePopupView<UIDebugStatPopupModel>::LoadFields(fields);
}

void UIDebugStatPopupView::Awake() {
  UIBasePopupView<UIDebugStatPopupModel>::Awake();
  RTWindow = fields_.Bind<RectTransform>(*this, "RTWindow");
  TextLevel = fields_.Bind<Label>(*this, "TextLevel");
  TextStatList = fields_.BindList<UIAbility>(*this, "TextStatList");
  TextStatMaxList = fields_.BindList<UIAbility>(*this, "TextStatMaxList");
  if (Button* close = fields_.Bind<Button>(*this, "CloseButton").Get())
    close->onClick().AddListener([this] { OnClosePopup(); });
}

void UIDebugStatPopupView::OnEnter(UIDebugStatPopupModel& model) {
  UIBasePopupView<UIDebugStatPopupModel>::OnEnter(model);
  // Writing a stat only ever turns a row on. Without this step, a unit with fewer stats would
  // leave rows of the one before it on screen.
  for (auto* list : {&TextStatList, &TextStatMaxList})
    for (Ref<UIAbility>& row : *list)
      if (UIAbility* ability = row.Get()) ability->gameObject().SetActive(false);
  GameUnit* unit = model.Unit.Get();
  GameUnitModel* unitModel = unit ? unit->UnitModel() : nullptr;
  // Set on entry only, so the level is not followed frame by frame as the stats are.
  if (Label* level = TextLevel.Get()) level->SetText(unitModel ? Format(LocalizeManager::Localize("Localize_DebugStat_Level"), unitModel->Level()) : std::string());
  OnRefresh();
}

void UIDebugStatPopupView::OnFrame() {
  if (!Model) return;
  GameUnit* unit = Model->Unit.Get();
  if (unit && unit->IsAlive()) OnRefresh();
}

void UIDebugStatPopupView::OnRefresh() {
  GameUnit* unit = Model ? Model->Unit.Get() : nullptr;
  // OnReflashAbility uses the unit and its model without testing them, so it must be called only
  // after this check.
  if (!unit || !unit->UnitModel()) return;
  if (RectTransform* window = RTWindow.Get()) window->SetPosition(unit->position());
  OnReflashAbility(TextStatList, 0, false);
  OnReflashAbility(TextStatMaxList, 0, true);
}

// The index is a copy that starts at 0 for each column and is advanced by OnReflashStat. With 12
// rows and 9 stats, rows 0 to 8 hold the stats, row 9 the time scale, and rows 10 and 11 stay
// hidden.
void UIDebugStatPopupView::OnReflashAbility(std::vector<Ref<UIAbility>>& list, int index, bool isMax) {
  GameUnitModel* unitModel = Model->Unit.Get()->UnitModel();
  AbilityData* ability = unitModel->Ability();
  const StatMap* stats = ability ? ability->GetStatDict() : nullptr;
  if (!stats) return;
  // Both columns walk the same stat block, so a stat has the same row number in each.
  for (auto [type, current] : *stats) {
    if (index >= int(list.size())) break;
    OnReflashStat(list, index, std::string(EnumName(type)), isMax ? ability->GetStatMax(type) : ability->GetStat(type));
  }
  // Comes last and only if a row is left. It has no maximum, so both columns show the same value.
  if (index < int(list.size())) OnReflashStat(list, index, "AnimationTimeScale", unitModel->AnimationTimeScale);
}

void UIDebugStatPopupView::OnReflashStat(std::vector<Ref<UIAbility>>& list, int& index, const std::string& name,
                                         float value) {
  if (UIAbility* row = list[size_t(index)].Get()) {
    row->gameObject().SetActive(true);
    row->SetName(name);
    if (Label* text = row->TextValue.get()) text->SetText(StatText(value));
  }
  // Advances even when the row is missing, so later stats keep their places; only that one stat
  // goes unseen.
  ++index;
}

// 2 reads "2.0" and 0.25 reads "0.25".
std::string UIDebugStatPopupView::StatText(float value) { return Format("{0:0.0#}", value); }

void UIDebugStatPopupView::OnClosePopup() { UIStateManager::Send(EventName::ClosePopup); }

}  // namespace qm
