/*
 * Gathers the registration of the settings popups and those of the first start, and holds the
 * close-and-confirm step that the terms popup uses. Some popups are registered directly and others
 * through their own helper, in both functions alike, so a popup moved to a helper has to leave
 * both lists here.
 */
#include "popups/pvp_offers_settings/settings_popups.h"

#include "engine/assets/component_registry.h"
#include "foundation/event_name.h"
#include "popups/pvp_offers_settings/first_start_popups.h"
#include "popups/pvp_offers_settings/ui_cloud_data_popup.h"
#include "popups/pvp_offers_settings/ui_contents_info_popup.h"
#include "popups/pvp_offers_settings/ui_credit_popup.h"
#include "popups/pvp_offers_settings/ui_debug_stat_popup.h"
#include "popups/pvp_offers_settings/ui_language_popup.h"
#include "popups/pvp_offers_settings/ui_nick_name_popup.h"
#include "popups/pvp_offers_settings/ui_option_popup.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"

namespace qm {

void RegisterSettingsPopups(UIPopupRegistry& registry) {
  RegisterFirstStartPopups(registry);
  registry.AddMissing<UINickNamePopupState>("UINickNamePopupState");
  RegisterContentsInfoPopup(registry);
  registry.AddMissing<UICloudDataPopupState>("UICloudDataPopupState");
  registry.AddMissing<UICreditPopupState>("UICreditPopupState");
  registry.AddMissing<UIDebugStatPopupState>("UIDebugStatPopupState");
  registry.AddMissing<UILanguagePopupState>("UILanguagePopupState");
  registry.AddMissing<UIOptionPopupState>("UIOptionPopupState");
}

void RegisterSettingsPopupComponents(ComponentRegistry& registry) {
  RegisterFirstStartPopupComponents(registry);
  registry.Register<UINickNamePopupView>("UINickNamePopupView");
  RegisterContentsInfoPopupComponents(registry);
  registry.Register<UICloudDataPopupView>("UICloudDataPopupView");
  registry.Register<UICreditPopupView>("UICreditPopupView");
  registry.Register<UIDebugStatPopupView>("UIDebugStatPopupView");
  // A component without a state, as it is not a popup itself.
  registry.Register<UILanguageFrame>("UILanguageFrame");
  registry.Register<UILanguagePopupView>("UILanguagePopupView");
  registry.Register<UIOptionPopupView>("UIOptionPopupView");
}

// Closes first and confirms afterwards, so whatever the action opens comes after this popup's
// close request. An empty action just closes.
void CloseThenConfirm(PopupModel& model) {
  // Taken out before the close, so the close cannot run it as well, and it survives if the model
  // is reset meanwhile. The explicit null is needed because a moved-from std::function has no
  // specified content.
  std::function<void()> confirm = std::move(model.Callback.onConfirmCallback);
  model.Callback.onConfirmCallback = nullptr;
  UIStateManager::Send(EventName::ClosePopup);
  if (confirm) confirm();
}

}  // namespace qm
