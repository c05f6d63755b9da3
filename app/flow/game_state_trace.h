// The line every main game state logs when it is entered ("Game state:
// TitleState_Running"), so a headless run shows the road it took and tests
// can follow it.
#pragma once

#include <string>

#include "app/game_state_base.h"
#include "engine/core/log.h"

namespace qm {

class GameStateTrace {
 public:
  static constexpr std::string_view kPrefix = "Game state: ";
  static void Enter(const GameState_Base& state) { Log::Info(std::string(kPrefix) + state.Type().Name()); }
};

}  // namespace qm
