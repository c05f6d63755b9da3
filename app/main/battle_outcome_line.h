// The one line a run prints for each battle it finishes, once the result is
// in the game data: "Battle result: Arena Clear by portal stars 3 trophies
// +30 card trophies +4", or for PvP "Battle result: PvP Clear by castle
// stars 2 crowns +35". Scripts and tests read a run's outcome from it.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace qm {

class BattleOutcomeLine : public EngineSystem {
 public:
  static constexpr std::string_view kPrefix = "Battle result: ";

  void OnLateUpdate(Engine& engine) override;
  // The line for the arena result now in the game data.
  static std::string ArenaLine();
  // The line for the PvP result now in the game data.
  static std::string PvPLine();

 private:
  bool reported_ = false;
};

}  // namespace qm
