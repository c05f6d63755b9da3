#include "popups/pvp_offers_settings/settings_popups.h"

#include "engine/assets/component_registry.h"
#include "popups/pvp_offers_settings/first_start_popups.h"
#include "popups/pvp_offers_settings/ui_contents_info_popup.h"
#include "popups/pvp_offers_settings/ui_nick_name_popup.h"
#include "foundation/event_name.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"

namespace qm {

void RegisterSettingsPopups(UIPopupRegistry& registry) {
  RegisterFirstStartPopups(registry);
  registry.AddMissing<UINickNamePopupState>("UINickNamePopupState");
  RegisterContentsInfoPopup(registry);
}

void RegisterSettingsPopupComponents(ComponentRegistry& registry) {
  RegisterFirstStartPopupComponents(registry);
  registry.Register<UINickNamePopupView>("UINickNamePopupView");
  RegisterContentsInfoPopupComponents(registry);
}

void CloseThenConfirm(PopupModel& model) {
  std::function<void()> confirm = std::move(model.Callback.onConfirmCallback);
  model.Callback.onConfirmCallback = nullptr;
  UIStateManager::Send(EventName::ClosePopup);
  if (confirm) confirm();
}

}  // namespace qm
