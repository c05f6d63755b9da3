#include "popups/progress/ui_base_building_popup.h"

#include "app/timer_manager.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "popups/progress/town_upgrade_flow.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"

namespace qm::building_popup {
namespace {

// The building a town message carries, when it is the one shown; other
// parameters are not this popup's.
BuildingData* Carried(BuildingData* shown, const EventMessage& msg, std::string_view name) {
  if (!shown || msg.Msg != name || !IsType<BuildingData*>(msg.InParams)) return nullptr;
  BuildingData* carried = Cast<BuildingData*>(msg.InParams)->item1;
  return carried == shown ? carried : nullptr;
}

}  // namespace

bool OnUpgradeStarted(BuildingData* shown, const EventMessage& msg) {
  BuildingData* b = Carried(shown, msg, EventName::OnTavrendelBuildingUpgrade);
  if (!b || !StampBuildingStep(*b)) return false;
  PlayUISound("Sound_SFX_UI_34");
  return true;
}

bool OnUpgradeCollected(BuildingData* shown, const EventMessage& msg) {
  BuildingData* b = Carried(shown, msg, EventName::OnTavrendelBuildingUpgradeComplete);
  // A step still running unpaid is not collected by a stray message.
  if (!b || !b->IsUpgradeComplete()) return false;
  TimerManager::Instance().StopTimer(b->Key);
  UIStateManager::Send(EventName::OpenTavrendelBuildingUpgradeEffectPopup, b);
  return true;
}

}  // namespace qm::building_popup
