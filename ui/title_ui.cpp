#include "ui/title_ui.h"

#include "app/scene_ui.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_manager.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_title.h"

namespace qm {

void TitleUI_Ready::OnEvent(EventMessage& msg) {
  LobbyUI_Base::OnEvent(msg);
  if (msg.Msg == UIMessage::CompletedLoading && Owner) Owner->SetNextStateImmediately<TitleUI_Running>();
}

void TitleUI_Running::OnEnter() {
  TitleUI_Base::OnEnter();
  // The title scene is current: its UI root becomes the manager's.
  if (UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr) manager->OnChangeScene(eSceneType::Title);
  if (Owner) Owner->AddSubStateImmediately<UITitleState>();
}

void TitleUI_Running::OnExit() {
  TitleUI_Base::OnExit();
  StateObj.Reset();
  if (Owner) Owner->RemoveSubState(UIStateType::Of<UITitleState>());
  // Whatever still stands in the popup machine exits and is stored.
  // (a refusing one too: the title is gone).
  if (PopupFSM) PopupFSM->Clear();
  Popup = nullptr;
}

void TitleUI_Running::OnEvent(EventMessage& msg) {
  TitleUI_Base::OnEvent(msg);
  // What a run without a display prints of the title's popups.
  if (msg.Msg == EventName::OpenAlertPopup && IsType<AlertPopupParam>(msg.InParams))
    Log::Warning("Alert: " + Cast<AlertPopupParam>(msg.InParams)->item1.Description());
  else if (msg.Msg == EventName::OpenProloguePopup || msg.Msg == EventName::OpenTermsPopup || msg.Msg == EventName::OpenATTPopup)
    Log::Info("Popup: " + msg.Msg.substr(4));
  if (msg.Msg == EventName::OpenAlertPopup) {
    AddPopup<UIAlertPopupState>(msg.InParams);
    return;
  }
  // The first-start popups live in a later layer: they are found by their
  // state names ("OpenTermsPopup" opens "UITermsPopupState").
  if (msg.Msg != EventName::OpenProloguePopup && msg.Msg != EventName::OpenTermsPopup && msg.Msg != EventName::OpenATTPopup)
    return;
  const std::string name = "UI" + msg.Msg.substr(4) + "State";
  if (const UIStateType* type = UIPopupRegistry::Current().Find(name))
    AddPopup(*type, msg.InParams);
  else
    Log::WarnOnce(name, "Title: no popup is registered as " + name);
}

}  // namespace qm
