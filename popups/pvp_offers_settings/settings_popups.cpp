#include "popups/pvp_offers_settings/settings_popups.h"

#include "engine/assets/component_registry.h"
#include "popups/pvp_offers_settings/ui_cloud_data_popup.h"
#include "popups/pvp_offers_settings/ui_credit_popup.h"
#include "popups/pvp_offers_settings/ui_debug_stat_popup.h"
#include "popups/pvp_offers_settings/ui_language_popup.h"
#include "popups/pvp_offers_settings/ui_option_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm {

void RegisterSettingsPopups(UIPopupRegistry& registry) {
  registry.AddMissing<UICloudDataPopupState>("UICloudDataPopupState");
  registry.AddMissing<UICreditPopupState>("UICreditPopupState");
  registry.AddMissing<UIDebugStatPopupState>("UIDebugStatPopupState");
  registry.AddMissing<UILanguagePopupState>("UILanguagePopupState");
  registry.AddMissing<UIOptionPopupState>("UIOptionPopupState");
}

void RegisterSettingsPopupComponents(ComponentRegistry& registry) {
  registry.Register<UICloudDataPopupView>("UICloudDataPopupView");
  registry.Register<UICreditPopupView>("UICreditPopupView");
  registry.Register<UIDebugStatPopupView>("UIDebugStatPopupView");
  registry.Register<UILanguageFrame>("UILanguageFrame");
  registry.Register<UILanguagePopupView>("UILanguagePopupView");
  registry.Register<UIOptionPopupView>("UIOptionPopupView");
}

}  // namespace qm
