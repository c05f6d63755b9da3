// The lobby's running main state: makes sure the lobby manager exists, tells
// the UI loading is done, runs the daily reset (so every return from a
// battle checks for a new day) and starts the lobby music.
#pragma once

#include "app/flow/lobby_state_base.h"

namespace qm {

class LobbyState_Running : public LobbyState_Base {
 public:
  bool IsNextScene = false;  // kept with the state; nothing reads it

  void SetParams(ParamSet stateParams) override;
  void OnEnter() override;
};

}  // namespace qm
