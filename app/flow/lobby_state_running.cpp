#include "app/flow/lobby_state_running.h"

#include "app/flow/game_scene_manager.h"
#include "app/flow/game_state_trace.h"
#include "app/flow/lobby_manager.h"
#include "app/sound_manager.h"
#include "app/timer_manager.h"

namespace qm {

void LobbyState_Running::SetParams(ParamSet stateParams) {
  LobbyState_Base::SetParams(std::move(stateParams));
  LobbyManager::Instance();
  GameSceneManager::SendToUI(UIMessage::CompletedLoading);
  TimerManager::Instance().OnStart();
}

void LobbyState_Running::OnEnter() {
  GameStateTrace::Enter(*this);
  SoundManager::Instance().OnPlay(GameSceneManager::MainBGM);
}

}  // namespace qm
