// The lobby's running main state: makes sure the lobby manager exists, tells
// the UI loading is done, runs the daily reset (so every return from a
// battle checks for a new day) and starts the lobby music. It also gives the
// lobby's UI its way into a battle (the battle's first state) for the engine.
#pragma once

#include "app/flow/lobby_state_base.h"

namespace qm {

class LobbyState_Running : public LobbyState_Base {
 public:
  bool IsNextScene = false;  // kept with the state; nothing reads it

  void SetParams(ParamSet stateParams) override;
  void OnEnter() override;
};

// Sets the lobby's battle entry, battle-load test and scene report to the
// game flow's states and scene manager.
void BindLobbyGameFlow();

}  // namespace qm
