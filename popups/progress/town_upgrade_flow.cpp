/*
 * Drives a building upgrade from the button press to the moment it can be collected.
 * RequestBuildingUpgrade checks the conditions and pays, directly or after the carpenter video,
 * and a successful payment is announced by an event. The payment itself stamps no start time: that
 * is StampBuildingStep's work. MarkStepRunOut later shifts that stamp to end the wait. The stamp
 * in BuildingData is the state these steps share.
 */
#include "popups/progress/town_upgrade_flow.h"

#include <utility>

#include "app/localize_manager.h"
#include "app/popup_callback.h"
#include "data/building_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "engine/core/enum_table.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/game_clock.h"
#include "services/log_data.h"
#include "services/log_parameter.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {
namespace {

constexpr const char* kStartedToast = "Localize_Toast_56";
constexpr const char* kShortToast = "Localize_Toast_1";

void Toast(const char* key) {
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(key)));
}

// A step that runs or waits to be collected is not requested again.
bool StepTaken(const BuildingData& building) { return building.IsUpgrading() || building.IsUpgradeComplete(); }

void PayUpgrade(BuildingData* building) {
  // The video may have answered after something else started this step.
  if (StepTaken(*building)) return;
  // The callback keeps the raw building pointer, so the building has to outlive the purchase, and
  // the video before it.
  PurchaseManager::Instance().OnGoldPurchase(
      building->GetLevelUpPrice(),
      [building](eResult result) {
        if (result != eResult::Success) return;
        Toast(kStartedToast);
        UIStateManager::Send(EventName::OnTavrendelBuildingUpgrade, building);
      },
      BuildingSpendRecord("LogEvent_Spend_Currency_Gold_BuildingUpgrade", *building), ePurchaseLackType::GoToShop);
}

}  // namespace

LogRecord BuildingSpendRecord(std::string_view event, const BuildingData& building) {
  LogRecord record = LogData::Create(event);
  record->SetParameters({LogParameter<>::Create("LogParameter_BuildingName", EnumName(building.TavrendelType())),
                         LogParameter<>::Create("LogParameter_BuildingLevel", int64_t(building.level))});
  return record;
}

void RequestBuildingUpgrade(BuildingData& building) {
  if (!building.IsUpgrade() || StepTaken(building)) return;
  BuildingData* target = &building;
  // With the builder free, a shortage of gold is left to the purchase manager; the price check
  // below serves the busy case, before a video is offered.
  if (!Data::User().tavrendelData.IsUpgrading()) {
    PayUpgrade(target);
    return;
  }
  // The one builder is busy: a second step needs a hired carpenter.
  if (building.GetLevelUpPrice() > float(Data::User().gold)) {
    Toast(kShortToast);
    return;
  }
  UIStateManager::Send(EventName::OpenHireCarpenterAdPopup,
                       PopupCallback().SetConfirmCallback([target] { PayUpgrade(target); }));
}

bool StampBuildingStep(BuildingData& building) {
  // Zero ticks mean "not started"; any other value is a start that must not be moved.
  if (building.startLevelUpTime.Ticks != 0) return false;
  building.startLevelUpTime = UtilTime::Now();
  // The gold is spent: the step must outlive a closed game.
  Data::Game().SaveNow();
  return true;
}

void MarkStepRunOut(BuildingData& building) {
  if (building.startLevelUpTime.Ticks == 0 || !building.IsUpgrading()) return;
  // Moves the start back by the full duration: for a 30-minute step at 12:00 it becomes 11:30, so
  // no time is left.
  building.startLevelUpTime = UtilTime::Now() - building.GetLevelUpTime();
}

}  // namespace qm
