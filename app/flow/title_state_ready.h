// The title's first main state: switches the UI hub to the title's UI,
// loads "TitleScene" through a scene loader, lets it activate as soon as it
// stands at 90 %, and moves on to TitleState_Running once it is in.
#pragma once

#include "app/flow/scene_load_state.h"
#include "app/flow/title_state_base.h"

namespace qm {

class TitleState_Ready : public TitleState_Base {
 public:
  using TitleState_Base::SetNextState;

  SceneLoadState* SceneLoader = nullptr;

  void SetParams(ParamSet stateParams) override;
  void OnEnter() override;
  void OnUpdate() override;
  // To TitleState_Running, at once.
  virtual void SetNextState();
};

}  // namespace qm
