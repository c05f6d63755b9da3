// The lobby's first main state. Without parameters (a return from battle) it
// loads "LobbyScene" through a scene loader; with EventParam<bool> false (the
// title's hand-over, the scene already loaded) it goes straight on to
// LobbyState_Running. It also asks the UI hub for the lobby's UI state.
#pragma once

#include "app/flow/lobby_state_base.h"
#include "app/flow/scene_load_state.h"

namespace qm {

class LobbyState_Ready : public LobbyState_Base {
 public:
  using LobbyState_Base::SetNextState;

  SceneLoadState* SceneLoader = nullptr;
  bool IsSceneLoad = true;

  void SetParams(ParamSet stateParams) override;
  void OnEnter() override;
  void OnUpdate() override;
  // To LobbyState_Running, at once.
  virtual void SetNextState();
};

// Whether a state's parameters ask for its scene to be loaded: yes without
// parameters or with an empty record, else the value of an EventParam<bool>.
bool IsSceneLoadParam(const ParamSet& params);

}  // namespace qm
