/*
 * Decides from the parameters whether the lobby scene still has to load, then either moves on at
 * once or polls a loader on each update until it completes; SetParams has to run before OnEnter,
 * which reads the flag it sets.
 */
#include "app/flow/lobby_state_ready.h"

#include "app/flow/game_state_trace.h"
#include "app/flow/lobby_state_running.h"
#include "app/scene_ui.h"
#include "foundation/game_constants.h"

namespace qm {

bool IsSceneLoadParam(const ParamSet& params) {
  if (!params || params->Length() == 0) return true;
  // A record of some other type falls through to true, so only an explicit false skips the load.
  if (IsType<bool>(params)) return Cast<bool>(params)->item1;
  return true;
}

void LobbyState_Ready::SetParams(ParamSet stateParams) {
  LobbyState_Base::SetParams(std::move(stateParams));
  IsSceneLoad = IsSceneLoadParam(StateParams);
  if (ISceneUI* ui = SceneUI::Get()) ui->RequestLobbyUI();
}

void LobbyState_Ready::OnEnter() {
  GameStateTrace::Enter(*this);
  if (!IsSceneLoad) {
    SetNextState();
    return;
  }
  SceneLoader = Owner ? Owner->AddSubState<SceneLoadState>(CreateEventParam(std::string(GameConf::LobbySceneName))) : nullptr;
}

void LobbyState_Ready::OnUpdate() {
  LobbyState_Base::OnUpdate();
  if (!SceneLoader) return;
  if (!SceneLoader->IsActiveScene()) SceneLoader->SetAfterLoading();
  if (SceneLoader->IsCompleted()) {
    // The member is cleared before the removal, so nothing that runs during it can reach the
    // loader through this state.
    SceneLoadState* loader = SceneLoader;
    SceneLoader = nullptr;
    loader->RemoveStateImmediately();
    Engine::Get().scenes().CollectGarbage();
    SetNextState();
  }
}

void LobbyState_Ready::SetNextState() { SetNextStateImmediately<LobbyState_Running>(); }

}  // namespace qm
