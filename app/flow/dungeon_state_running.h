// The running battle: adds the rules of the battle type as a sub-state,
// starts the battle ("OnStartDungeon") one second later, and on leaving
// clears the field and the bullet and effect pools and drops the rules.
#pragma once

#include "app/flow/dungeon_state_ready.h"

namespace qm {

class UISubState_Base;

class DungeonState_Running : public DungeonState_Base {
 public:
  GameSubState_Base* DungeonState = nullptr;

  void SetParams(ParamSet stateParams) override;
  void OnEnter() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override { DungeonState_Base::OnEvent(msg); }
  virtual void SetNextUIState();

 private:
  // The battle's tutorial sub-state, so the first battle can lead the player.
  UISubState_Base* tutorialState_ = nullptr;
};

}  // namespace qm
