/*
 * Draws a building's upgrade state and turns button taps into messages or a gem payment. The
 * building pointer set by OnEnter feeds everything else, so entering comes before refreshing.
 * OnRefresh picks the part to show and, while a step runs, joins the building's countdown; its
 * ticks then redraw the time and its end triggers another refresh. The frame itself never raises a
 * level: it only marks a step as over and announces it.
 */
#include "popups/progress/ui_tavrendel_building_popup_frame.h"

#include <string>

#include "app/localize_manager.h"
#include "data/building_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_town.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "lobby/town/building_timer.h"
#include "popups/progress/progression_view.h"
#include "popups/progress/town_upgrade_flow.h"
#include "services/purchase_manager.h"
#include "ui/short_texts.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// A missing row, such as a next level that the table lacks, gives an empty label.
std::string LevelText(const TableTavrendelLevelData* row) { return row ? ShortTexts::LevelTag(row->level) : std::string(); }

}  // namespace

bool UITavrendelBuildingPopupFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextTitle", TextTitle);
  ReadSlot(fields, "GoUpgrade", GoUpgrade);
  ReadSlot(fields, "GoUpgrading", GoUpgrading);
  ReadSlot(fields, "TextUpgradeTime", TextUpgradeTime);
  ReadSlot(fields, "TextUpgradeImmediatelyPrice", TextUpgradeImmediatelyPrice);
  ReadSlot(fields, "GoUpgradeComplete", GoUpgradeComplete);
  ReadSlot(fields, "GoMaxLevel", GoMaxLevel);
  ReadSlot(fields, "GoInfoButton", GoInfoButton);
  ReadSlot(fields, "TextCurrentLv", TextCurrentLv);
  ReadSlot(fields, "TextNextLv", TextNextLv);
  ReadSlot(fields, "ButtonUpgrade", ButtonUpgrade);
  ReadSlot(fields, "ButtonImmediately", ButtonImmediately);
  ReadSlot(fields, "ButtonUpgradeComplete", ButtonUpgradeComplete);
  ReadSlot(fields, "ButtonInfo", ButtonInfo);
  return fields.ok();
}

void UITavrendelBuildingPopupFrame::Awake() {
  UIWidget::Awake();
  // Only buttons the template names: an unnamed one would bind the frame itself.
  auto bind = [this](Slot<Button>& slot, void (UITavrendelBuildingPopupFrame::*handler)()) {
    if (!slot.path.empty()) BindClick(slot, [this, handler] { (this->*handler)(); });
  };
  bind(ButtonUpgrade, &UITavrendelBuildingPopupFrame::OnUpgradeClick);
  bind(ButtonImmediately, &UITavrendelBuildingPopupFrame::OnImmediatelyClick);
  bind(ButtonUpgradeComplete, &UITavrendelBuildingPopupFrame::OnUpgradeCompleteClick);
  bind(ButtonInfo, &UITavrendelBuildingPopupFrame::OnInfoClick);
}

void UITavrendelBuildingPopupFrame::OnEnter(qm::BuildingData* building) {
  ResolveSlotsOnce();
  // Has to come before the pointer changes, because LeaveTimer works on the stored building and
  // would otherwise leave the new one's countdown and stay joined to the old. Entering the same
  // building again keeps the countdown.
  if (building != BuildingData) LeaveTimer();
  BuildingData = building;
  if (!building || Data::Game().IsTutorial(eTutorialType::Tavrendel)) return;
  // The topic is read here, so SetContentInfoType has to be called before OnEnter.
  OpenHelpOnFirstShow(contentsInfoType, gameObject(), [this] { OnInfoClick(); });
}

void UITavrendelBuildingPopupFrame::OnExit() { LeaveTimer(); }

// Called on a change of building, on exit and on destruction, so it can run more than once for one
// building. The handlers must be the same pair OnRefresh joins with, as they identify which
// actions to remove.
void UITavrendelBuildingPopupFrame::LeaveTimer() {
  if (!BuildingData) return;
  LeaveBuildingTimer(*BuildingData, TimerEvent::Of(this, &UITavrendelBuildingPopupFrame::OnTimerEvent),
                     TimerCallback::Of(this, &UITavrendelBuildingPopupFrame::OnTimerComplete));
}

void UITavrendelBuildingPopupFrame::OnRefresh() {
  // Everything is hidden first, so the part from the previous drawing cannot stay beside the new
  // one, and a null building shows none.
  GoUpgrade.SetActive(false);
  GoUpgrading.SetActive(false);
  GoUpgradeComplete.SetActive(false);
  GoMaxLevel.SetActive(false);
  qm::BuildingData* b = BuildingData;
  if (!b) return;
  const TableTavrendelData* row = b->TableTavredelData();
  if (!row) Log::WarnOnce("town_frame." + b->Key, "Building popup: no town row for \"" + b->Key + "\"");
  SetLabel(TextTitle, ShortTexts::LevelTag(b->level) + " " + (row ? LocalizeManager::Localize(row->name_key) : ""));
  // Tested before the step states, and returns early because there is no next level to print; the
  // two level labels are left untouched.
  if (b->IsMaxLevel()) {
    GoMaxLevel.SetActive(true);
    return;
  }
  if (b->IsUpgrading()) {
    GoUpgrading.SetActive(true);
    // When the join returns false, the time is drawn here at once, so the label does not keep old
    // text.
    if (!JoinBuildingTimer(*b, kRefreshFrames, TimerEvent::Of(this, &UITavrendelBuildingPopupFrame::OnTimerEvent),
                           TimerCallback::Of(this, &UITavrendelBuildingPopupFrame::OnTimerComplete)))
      DrawCountdown();
    // The price of this drawing; the tap prices again.
    SetLabel(TextUpgradeImmediatelyPrice, std::to_string(Data::Game().GetBuildingRemainTimeGemCost(*b)));
  } else if (b->IsUpgradeComplete()) {
    GoUpgradeComplete.SetActive(true);
  } else {
    GoUpgrade.SetActive(true);
  }
  SetLabel(TextCurrentLv, LevelText(b->TableLevelData()));
  SetLabel(TextNextLv, LevelText(b->TableNextLevelData()));
}

// The elapsed value is ignored: the time left is read from the building again on each tick, so the
// display cannot drift from the real end.
void UITavrendelBuildingPopupFrame::OnTimerEvent(double) { DrawCountdown(); }

void UITavrendelBuildingPopupFrame::DrawCountdown() {
  if (!BuildingData) return;
  TimeSpan left = BuildingData->GetLevelUpRemainTime();
  // A tick can come just after the end, before the completion redraw; 2 seconds past it would give
  // a negative span, which is shown as zero.
  if (left.Ticks < 0) left = TimeSpan(0);
  SetLabel(TextUpgradeTime,
           TimeSpanExtensions::ToStringColon(
               left, eTimeSpanFlag::Day | eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second));
}

// Redraws only. The finished step waits for the player to tap the complete button.
void UITavrendelBuildingPopupFrame::OnTimerComplete() { OnRefresh(); }

void UITavrendelBuildingPopupFrame::OnUpgradeClick() {
  if (BuildingData) UIStateManager::Send(EventName::OpenTavrendelUpgradeInfoPopup, BuildingData);
}

void UITavrendelBuildingPopupFrame::OnImmediatelyClick() {
  qm::BuildingData* b = BuildingData;
  // A step whose time ran out while the price showed costs nothing now.
  if (!b || b->startLevelUpTime.Ticks == 0) return;
  // The label is not repriced on countdown ticks, so it can be out of date: if it was drawn at 12
  // and the cost has since fallen to 9, the player pays 9.
  const int price = Data::Game().GetBuildingRemainTimeGemCost(*b);
  // Captures the building and not the frame, so a late payment result finishes the step that was
  // paid for even if the frame has since been given another building.
  auto finish = [b] {
    // Marked run out first: collecting grants only a step whose time is over.
    MarkStepRunOut(*b);
    UIStateManager::Send(EventName::OnTavrendelBuildingUpgradeComplete, b);
  };
  // A free finish skips the purchase manager altogether, so it makes no spend record.
  if (price <= 0) {
    finish();
    return;
  }
  PurchaseManager::Instance().OnGemPurchase(
      float(price),
      [finish](eResult result) {
        if (result == eResult::Success) finish();
      },
      BuildingSpendRecord("LogEvent_Spend_Currency_Gem_BuildingUpgrade", *b), ePurchaseLackType::GoToShop);
}

void UITavrendelBuildingPopupFrame::OnUpgradeCompleteClick() {
  if (BuildingData) UIStateManager::Send(EventName::OnTavrendelBuildingUpgradeComplete, BuildingData);
}

// Serves both the help button and the automatic help that OnEnter arranges.
void UITavrendelBuildingPopupFrame::OnInfoClick() { SendContentsInfo(contentsInfoType, GoInfoButton.get()); }

}  // namespace qm
