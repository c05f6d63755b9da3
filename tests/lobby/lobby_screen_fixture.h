// The lobby as the game enters it: the lobby screen's root current, the
// lobby's components registered, the UI hub switched to the lobby's UI
// states and past its loading, with the shipped tables and a new profile.
#pragma once

#include "app/flow/game_popups.h"
#include "data/runtime_feed.h"
#include "lobby/lobby_components.h"
#include "lobby/lobby_scene_binding.h"
#include "lobby/lobby_ui.h"
#include "lobby/ui_lobby_challenge.h"
#include "lobby/ui_lobby_state.h"
#include "lobby/ui_lobby_view.h"
#include "lobby_fixture.h"
#include "ui/ui_popup_registry.h"
#include "ui/widgets/widget_components.h"

namespace qm::lobbytest {

class LobbyScreenFixture : public LobbyFixture {
 protected:
  LobbyScreenFixture() : LobbyFixture(&RegisterScreenComponents) {}
  // The widgets, the lobby's own and its popups', before the popup pool builds the lobby's popups.
  static void RegisterScreenComponents(ComponentRegistry& registry) {
    RegisterWidgetComponents(registry);
    RegisterLobbyComponents(registry);
    RegisterPopupComponents(registry);
  }
  // `prepare` runs on the new profile before the lobby opens.
  void OpenLobby(const std::function<void()>& prepare = {}) {
    StartProfile();
    RuntimeFeed::FeedTables();
    if (prepare) prepare();
    manager = &MakeManager("Prefab/UI/UILobbyScreen", eSceneType::Lobby);
    RecordUI();
    // The real popups as the game registers them at start-up; a test's
    // doubles, registered before, stay.
    RegisterGamePopups(UIPopupRegistry::Current());
    binding.RequestLobbyUI();
    engine.Step();
    UIStateManager::Send(UIMessage::CompletedLoading);
    lobby = dynamic_cast<LobbyUI_Running*>(hub->GetCurState());
    shell = hub->GetSubState<UILobbyState>();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(shell, nullptr);
  }
  UILobbyMainView* View() const { return shell ? shell->View() : nullptr; }

  LobbySceneBinding binding;
  UIManager* manager = nullptr;
  LobbyUI_Running* lobby = nullptr;
  UILobbyState* shell = nullptr;
};

}  // namespace qm::lobbytest
