#include "popups/pvp_offers_settings/settings_popups.h"

#include "engine/assets/component_registry.h"
#include "ui/ui_popup_registry.h"

namespace qm {

void RegisterSettingsPopups(UIPopupRegistry& registry) { (void)registry; }

void RegisterSettingsPopupComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace qm
