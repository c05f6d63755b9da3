/*
 * Wires the lobby's UI to the game flow and starts the lobby's services when the state is set up
 * and entered; the wiring is a set of callbacks in the current LobbyGameFlow, which look the
 * managers up at call time instead of holding pointers.
 */
#include "app/flow/lobby_state_running.h"

#include "app/flow/dungeon_state_ready.h"
#include "app/flow/game_scene_manager.h"
#include "app/flow/game_state_trace.h"
#include "app/flow/lobby_manager.h"
#include "app/sound_manager.h"
#include "app/timer_manager.h"
#include "lobby/lobby_ui.h"

namespace qm {

void BindLobbyGameFlow() {
  LobbyGameFlow& flow = LobbyGameFlow::Current();
  flow.enterBattle = [] { GameStateManager::Instance().SetNextStateImmediately<DungeonState_Ready>(); };
  flow.isBattleLoading = [] {
    GameStateManager& hub = GameStateManager::Instance();
    // In a main state other than DungeonState_Ready the cast gives null and the answer is false;
    // inside it, loading lasts as long as the state holds a loader.
    auto* entry = hub.MainFSM ? dynamic_cast<DungeonState_Ready*>(hub.MainFSM->CurrentStatePtr()) : nullptr;
    return entry && entry->SceneLoader != nullptr;
  };
  flow.changeScene = [](int type) {
    if (GameSceneManager::IsValid()) GameSceneManager::Instance()->OnChangeScene(eSceneType(type));
    else if (ISceneUI* ui = SceneUI::Get()) ui->OnChangeScene(eSceneType(type));
  };
}

void LobbyState_Running::SetParams(ParamSet stateParams) {
  LobbyState_Base::SetParams(std::move(stateParams));
  BindLobbyGameFlow();
  // Called for its side effect: the first use creates the manager.
  LobbyManager::Instance();
  GameSceneManager::SendToUI(UIMessage::CompletedLoading);
  TimerManager::Instance().OnStart();
}

void LobbyState_Running::OnEnter() {
  GameStateTrace::Enter(*this);
  SoundManager::Instance().OnPlay(GameSceneManager::MainBGM);
}

}  // namespace qm
