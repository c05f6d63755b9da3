/*
 * Keeps the count in an engine service that the static calls share, so each Enter needs exactly
 * one Exit.
 */
#include "battle/flow/ui/battle_freeze.h"

#include "app/game_state_manager.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"

namespace qm {
namespace {

// One count per engine, kept as its service.
BattleFreeze& State() { return Engine::Get().Service<BattleFreeze>(); }

}  // namespace

void BattleFreeze::Enter() {
  ++State().count;
  GameStateManager::Send(EventName::ShotColliderEnable, false);
  Engine::Get().time().timeScale = 0;
}

void BattleFreeze::Exit() {
  BattleFreeze& state = State();
  // An exit without an entry changes neither the count nor the time scale.
  if (state.count == 0) return;
  if (--state.count == 0) Engine::Get().time().timeScale = 1;
}

int BattleFreeze::Count() { return State().count; }

}  // namespace qm
