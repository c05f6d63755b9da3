/*
 * Forwards two requests: one queues the ready state, the other calls Instance() only so that the
 * models get created.
 */
#include "lobby/lobby_scene_binding.h"

#include "lobby/lobby_ui.h"
#include "lobby/ui_lobby_arena.h"
#include "lobby/ui_lobby_state.h"
#include "ui/ui_state_manager.h"

namespace qm {

void LobbySceneBinding::RequestLobbyUI() { UIStateManager::Instance().SetNextState<LobbyUI_Ready>(); }

void LobbySceneBinding::CreateLobbyModels() {
  UILobbyModel::Instance();
  UILobbyArenaTabModel::Instance();
}

}  // namespace qm
