// The bases every game state derives from: GameState_Base for the hub's main
// states and GameSubState_Base for its parallel sub-states. Both reach the
// hub through Owner (on which they start their timed steps) and receive
// messages through OnEvent.
#pragma once

#include "app/game_state_manager.h"
#include "foundation/event_message.h"
#include "foundation/finite_state.h"

namespace qm {

// The body both bases share. Each base has its own tag, by which the hub
// tells main states from sub-states.
template <class TBase>
class GameStateBody : public FiniteState<GameStateManager> {
 public:
  GameStateManager* Owner = nullptr;

  // Stores the parameters, then takes the machine's owner as Owner.
  void SetParams(ParamSet stateParams) override {
    FiniteState<GameStateManager>::SetParams(std::move(stateParams));
    Owner = Machine ? Machine->Owner : nullptr;
  }
  virtual void OnEvent(EventMessage& msg) {}

  static const void* Tag() { return &kTag; }
  const void* BaseTag() const final { return Tag(); }

  // Removal by the machine at its next update, or at once (the exit hook runs now).
  void Remove() {
    if (Machine) Machine->SetRemoveState(this);
  }
  void RemoveStateImmediately() {
    if (Machine) Machine->SetRemoveStateImmediately(this);
  }

 private:
  static constexpr char kTag = 0;
};

class GameState_Base : public GameStateBody<GameState_Base> {
 public:
  virtual bool IsCreateUnit() { return false; }
};

class GameSubState_Base : public GameStateBody<GameSubState_Base> {};

}  // namespace qm
