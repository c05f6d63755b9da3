// The first main state of a battle, as far as start-up reaches it. Without
// parameters it loads the battle scene ("ArenaScene") through a scene
// loader; with EventParam<bool> false the scene is already loaded. The battle
// flow that follows is not part of this state yet: it stays here once its
// scene is in.
#pragma once

#include "app/flow/scene_load_state.h"
#include "app/game_state_base.h"

namespace qm {

class DungeonState_Ready : public GameState_Base {
 public:
  SceneLoadState* SceneLoader = nullptr;
  bool IsSceneLoad = true;

  void SetParams(ParamSet stateParams) override;
  void OnEnter() override;
  void OnUpdate() override;
  // The battle scene is loaded and active.
  bool IsSceneReady() const { return sceneReady_; }

 private:
  bool sceneReady_ = false;
};

}  // namespace qm
