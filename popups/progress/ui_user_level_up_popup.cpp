/*
 * Shows what a new user level brings and, on leaving, passes the level on to the rest of the
 * lobby. The view takes no figures from the opener: OnRefresh reads the level from the user data
 * and works out both stats from table values through one shared formula. The user's level must
 * therefore already be raised when the popup opens. The follow-up work sits in the state's OnExit,
 * so it runs however the popup was closed.
 */
#include "popups/progress/ui_user_level_up_popup.h"

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "foundation/event_name.h"
#include "foundation/util_level.h"
#include "popups/progress/progression_view.h"
#include "ui/lock_contents_manager.h"
#include "ui/notice_icon.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {
namespace {

// Feeds a base, an increase and a rate from the table into one formula and cuts the result to a
// whole number, so 104.9 becomes 104. The keys are looked up exactly as spelled by the callers,
// odd spellings included, and may change only together with the table.
int LevelStat(int level, const char* base, const char* increase, const char* rate) {
  return int(Util::CalcValueToIncreaseToRate(level, TableData::GetDefineValue(base), TableData::GetDefineValue(increase),
                                             TableData::GetDefineValue(rate)));
}

}  // namespace

int UIUserLevelUpPopupModel::GetCalsCastleHPStat(int level) {
  return LevelStat(level, "DefineValue_USER_HP", "DefineValue_USER_HP_INCREACE", "DefineValue_USER_HP_INCREACE_RATE");
}

int UIUserLevelUpPopupModel::GetCalcTurretStat(int level) {
  return LevelStat(level, "DefineValue_TURRET_ATK", "DefineValue_TURRET_ATK_INCRACE", "DefineValue_TURRET_ATK_INCRACE_RATE");
}

bool UIUserLevelUpPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "TextCastleHPPrev", TextCastleHPPrev);
  ReadSlot(fields, "TextCastleHPCurrent", TextCastleHPCurrent);
  ReadSlot(fields, "TextTurretAtkPrev", TextTurretAtkPrev);
  ReadSlot(fields, "TextTurretAtkCurrent", TextTurretAtkCurrent);
  ReadSlot(fields, "Frame", Frame);
  return UIBasePopupView<UIUserLevelUpPopupModel>::LoadFields(fields);
}

void UIUserLevelUpPopupView::Awake() {
  UIBasePopupView<UIUserLevelUpPopupModel>::Awake();
  // The slots are empty until ResolveSlots has run, so the listener can only be added after it.
  ResolveSlots();
  // The frame lives in this view's own tree and dies with it.
  if (Button* frame = Frame.get()) frame->onClick().AddListener([this] { OnFrameClick(); });
}

void UIUserLevelUpPopupView::OnEnter(UIUserLevelUpPopupModel& model) {
  UIBasePopupView<UIUserLevelUpPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIUserLevelUpPopupView::OnRefresh() {
  const int level = Data::User().level;
  SetLabel(TextLevel, std::to_string(level));
  // The earlier figure is always that of level - 1, not of the level last shown: a player who
  // jumps from 7 to 10 sees the stats of 9 and 10.
  SetLabel(TextCastleHPPrev, std::to_string(UIUserLevelUpPopupModel::GetCalsCastleHPStat(level - 1)));
  SetLabel(TextCastleHPCurrent, std::to_string(UIUserLevelUpPopupModel::GetCalsCastleHPStat(level)));
  SetLabel(TextTurretAtkPrev, std::to_string(UIUserLevelUpPopupModel::GetCalcTurretStat(level - 1)));
  SetLabel(TextTurretAtkCurrent, std::to_string(UIUserLevelUpPopupModel::GetCalcTurretStat(level)));
}

void UIUserLevelUpPopupView::OnFrameClick() {
  // Taps that arrive while no model is attached are ignored.
  if (Model) OpeningTapOrClose(OpenAnimation.Get());
}

// The base exit runs first, so the toast and the events below are sent after the popup's own exit
// step. The tutorial check goes last, when locks, marks and top bar have been dealt with.
void UIUserLevelUpPopupState::OnExit() {
  UIPopupSubState<UIUserLevelUpPopupModel, UIUserLevelUpPopupView>::OnExit();
  LockContentsManager::Instance().CheckLockContentsAll();
  if (Data::Game().IsNewLockContents(Data::User().level))
    UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize("Localize_Toast_24")));
  NoticeIconManager::Instance().OnRenewalNoticeAll();
  UIStateManager::Send(EventName::OnRefreshLobbyArenaTopUI);
  UIStateManager::Send(EventName::OnCheckTutorial);
}

}  // namespace qm
