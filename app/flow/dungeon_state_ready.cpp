#include "app/flow/dungeon_state_ready.h"

#include "app/flow/game_state_trace.h"
#include "app/flow/lobby_state_ready.h"
#include "foundation/game_constants.h"

namespace qm {

void DungeonState_Ready::SetParams(ParamSet stateParams) {
  GameState_Base::SetParams(std::move(stateParams));
  IsSceneLoad = IsSceneLoadParam(StateParams);
  sceneReady_ = false;
}

void DungeonState_Ready::OnEnter() {
  GameStateTrace::Enter(*this);
  if (!IsSceneLoad) {
    sceneReady_ = true;
    return;
  }
  SceneLoader = Owner ? Owner->AddSubState<SceneLoadState>(CreateEventParam(std::string(GameConf::ArenaSceneName))) : nullptr;
}

void DungeonState_Ready::OnUpdate() {
  GameState_Base::OnUpdate();
  if (!SceneLoader) return;
  if (!SceneLoader->IsActiveScene()) SceneLoader->SetAfterLoading();
  if (SceneLoader->IsCompleted()) {
    SceneLoader->Remove();
    SceneLoader = nullptr;
    sceneReady_ = true;
  }
}

}  // namespace qm
