/*
 * Brings up the battle scene and then hands over to DungeonState_Running. SetParams reads from the
 * parameters whether a scene has to be loaded, OnEnter either moves on at once or adds a loader
 * sub-state, and OnUpdate polls that loader until it has completed. sceneReady_ carries the result
 * to the next update, so the hand-over comes one update after the loader is removed.
 */
#include "app/flow/dungeon_state_ready.h"

#include "app/flow/dungeon_state_running.h"
#include "app/flow/game_state_trace.h"
#include "app/flow/lobby_state_ready.h"
#include "battle/flow/ui/dungeon_ui_states.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "ui/ui_state_manager.h"

namespace qm {

void DungeonState_Ready::SetParams(ParamSet stateParams) {
  DungeonState_Base::SetParams(std::move(stateParams));
  IsSceneLoad = IsSceneLoadParam(StateParams);
  sceneReady_ = false;
  if (UIStateManager* ui = UIStateManager::Registered()) ui->SetNextState<DungeonUI_Ready>();
}

void DungeonState_Ready::OnEnter() {
  GameStateTrace::Enter(*this);
  if (!IsSceneLoad) {
    sceneReady_ = true;
    SetNextState();
    return;
  }
  eDungeonType type = Data::Game().DungeonType;
  if (type != eDungeonType::Arena && type != eDungeonType::PvP) {
    // Nothing to load would leave the player on a blank screen for good.
    Log::Error("Battle entry without a battle type: back to the lobby");
    if (Owner) Owner->SetNextState<LobbyState_Ready>();
    return;
  }
  std::string scene(type == eDungeonType::Arena ? EventName::ArenaScene : EventName::PvPScene);
  SceneLoader = Owner ? Owner->AddSubState<SceneLoadState>(CreateEventParam(scene)) : nullptr;
}

void DungeonState_Ready::OnUpdate() {
  DungeonState_Base::OnUpdate();
  if (SceneLoader) {
    // Asked again on each update until the scene is active; completion is looked at only after
    // that.
    if (!SceneLoader->IsActiveScene()) {
      SceneLoader->SetAfterLoading();
      return;
    }
    if (!SceneLoader->IsCompleted()) return;
    RemoveSceneLoader();
    sceneReady_ = true;
    return;
  }
  if (sceneReady_) SetNextState();
}

void DungeonState_Ready::OnExit() {
  DungeonState_Base::OnExit();
  // Covers leaving in the middle of a load; after a finished load SceneLoader is already null.
  RemoveSceneLoader();
}

void DungeonState_Ready::RemoveSceneLoader() {
  if (SceneLoader) {
    // The member is cleared before the removal, so code reached from the removal finds no loader
    // to remove twice.
    SceneLoadState* loader = SceneLoader;
    SceneLoader = nullptr;
    loader->RemoveStateImmediately();
  }
  if (Engine* engine = Engine::TryGet()) engine->scenes().CollectGarbage();
}

void DungeonState_Ready::SetNextState() {
  if (Owner) Owner->SetNextState<DungeonState_Running>();
}

}  // namespace qm
