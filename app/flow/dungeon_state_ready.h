// The two main states of a battle. DungeonState_Ready brings up the battle
// scene of the battle type ("ArenaScene" or "PvPScene") through a scene
// loader, or takes it as loaded with EventParam<bool> false, and then moves
// on to DungeonState_Running (dungeon_state_running.h), which runs the rules.
#pragma once

#include "app/flow/scene_load_state.h"
#include "app/game_state_base.h"

namespace qm {

class DungeonState_Base : public GameState_Base {
 public:
  void SetParams(ParamSet stateParams) override { GameState_Base::SetParams(std::move(stateParams)); }
  void OnUpdate() override { GameState_Base::OnUpdate(); }
};

class DungeonState_Ready : public DungeonState_Base {
 public:
  SceneLoadState* SceneLoader = nullptr;
  bool IsSceneLoad = true;

  void SetParams(ParamSet stateParams) override;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  void OnEvent(EventMessage& msg) override { DungeonState_Base::OnEvent(msg); }
  virtual void RemoveSceneLoader();
  virtual void SetNextState();
  // The battle scene is loaded and active.
  bool IsSceneReady() const { return sceneReady_; }

 private:
  bool sceneReady_ = false;
};

}  // namespace qm
