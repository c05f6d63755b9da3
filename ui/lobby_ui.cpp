/*
 * Moves the lobby from its waiting state to its running one, and ties the two overlay sub-states
 * to the running state's life: added on enter, removed on exit. The enter, exit and event
 * overrides let the base act first and then add their own step. Alerts and the quit question both
 * go through AddPopup.
 */
#include "ui/lobby_ui.h"

#include "app/alert_popup_param.h"
#include "app/localize_manager.h"
#include "app/scene_ui.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"
#include "ui/notice_icon.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {

void LobbyUI_Ready::OnEvent(EventMessage& msg) {
  LobbyUI_Base::OnEvent(msg);
  if (msg.Msg == UIMessage::CompletedLoading && Owner) Owner->SetNextStateImmediately<LobbyUI_Running>();
}

void LobbyUI_Running::OnEnter() {
  LobbyUI_Base::OnEnter();
  // Sub-states hang on the owner, so without one there is nothing to add.
  if (!Owner) return;
  Owner->AddSubStateImmediately<UIToastState>();
  Owner->AddSubStateImmediately<UIPopoverState>();
}

void LobbyUI_Running::OnExit() {
  LobbyUI_Base::OnExit();
  if (Owner) {
    Owner->SetRemoveSubStateImmediately(UIStateType::Of<UIToastState>());
    Owner->SetRemoveSubStateImmediately(UIStateType::Of<UIPopoverState>());
  }
  // The lobby's mark widgets go with its screen; the next lobby's register anew.
  NoticeIconManager::Instance().ClearIcon();
}

void LobbyUI_Running::OnEvent(EventMessage& msg) {
  LobbyUI_Base::OnEvent(msg);
  if (msg.Msg == EventName::OpenAlertPopup) AddPopup<UIAlertPopupState>(msg.InParams);
}

// Only asks; the quit itself sits in the confirm callback. Cancel is given no callback here, so
// choosing it requests nothing.
void LobbyUI_Running::OnNothingPopupToClose() {
  AlertPopupParam ask = AlertPopupParam::Create()
                            .SetDescription(LocalizeManager::Localize(kQuitText))
                            .SetButtonType({ePopupButtonType::Confirm, ePopupButtonType::Cancel})
                            .SetConfirmCallback([] { Engine::Get().RequestQuit(); });
  AddPopup<UIAlertPopupState>(MakeParamSet(std::move(ask)));
}

}  // namespace qm
