// The lobby's scene UI states: the overlays beside the running lobby, alerts
// on its chain, and the question whether to quit on a bare back key.
#include <gtest/gtest.h>

#include "app/scene_ui.h"
#include "foundation/event_name.h"
#include "lobby/lobby_ui.h"
#include "lobby/lobby_scene_binding.h"
#include "ui/title_ui.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_popover.h"
#include "ui/ui_toast.h"
#include "lobby_fixture.h"

namespace qm::lobbytest {
namespace {

class LobbyUITest : public LobbyFixture {
 protected:
  // The order matters: the profile and text exist before the manager is built, the request is
  // carried out by the engine step, and only then can the loading message move the lobby on to
  // running. GoogleTest's fatal assertions cannot be used in a constructor, so the first test
  // checks that state itself.
  LobbyUITest() {
    StartProfile();
    AddText("Localize_Common_185", "Quit the game?");
    MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    binding.RequestLobbyUI();
    engine.Step();
    UIStateManager::Send(UIMessage::CompletedLoading);
  }
  LobbySceneBinding binding;
};

TEST_F(LobbyUITest, TheRunningLobbyKeepsItsOverlaysAndOpensAlerts) {
  ASSERT_TRUE(hub->IsState<LobbyUI_Running>());
  EXPECT_NE(hub->GetSubState<UIToastState>(), nullptr);
  EXPECT_NE(hub->GetSubState<UIPopoverState>(), nullptr);
  UIStateManager::Send(EventName::OpenAlertPopup, AlertPopupParam::Create());
  UIStateManager::Send(EventName::OpenAlertPopup, AlertPopupParam::Create());
  // Popup is the newest alert, and its PreState leads to the one opened before it.
  UIState_Base* lobby = hub->GetCurState();
  ASSERT_NE(dynamic_cast<UIAlertPopupState*>(lobby->Popup), nullptr);
  EXPECT_NE(dynamic_cast<UIAlertPopupState*>(lobby->Popup->PreState), nullptr) << "two alerts stack";

  binding.EnterTitleUI();
  EXPECT_TRUE(hub->IsState<TitleUI_Ready>());
  EXPECT_EQ(hub->GetSubState<UIToastState>(), nullptr) << "no toasts on the title";
  EXPECT_EQ(hub->GetSubState<UIPopoverState>(), nullptr);
}

TEST_F(LobbyUITest, ABareBackKeyAsksWhetherToQuit) {
  UIState_Base* lobby = hub->GetCurState();
  // With no popup open there is nothing to close, so the same message raises the quit question
  // instead.
  UIStateManager::Send(EventName::ClosePopup);
  auto* ask = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->Model->Param.PopupButtonMask, 12);
  EXPECT_EQ(ask->Model->Param.Description(), "Quit the game?");
  ask->View()->OnCancelClick();
  EXPECT_TRUE(lobby->IsEmptyPopup());
  EXPECT_FALSE(engine.quitRequested());
  // Cancelling emptied the popup chain, so this second back key asks afresh, and only the confirm
  // button then requests the quit.
  UIStateManager::Send(EventName::ClosePopup);
  dynamic_cast<UIAlertPopupState*>(lobby->Popup)->View()->OnConfirmClick();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace qm::lobbytest
