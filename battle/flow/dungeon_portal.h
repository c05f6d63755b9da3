// The arena's enemy portal in the battle in progress: its record with its
// health, the monster kinds with their levels for this battle, and the
// summon timer. The arena battle record owns it; the arena rules and the
// waves read it through the battle record.
#pragma once

#include <memory>
#include <vector>

#include "battle/units/monster_data.h"
#include "battle/units/portal_data.h"

namespace qm {

class GameData;

class DungeonPortal {
 public:
  // Enters the portal for the current arena and picks its monster kinds.
  explicit DungeonPortal(GameData& game);
  DungeonPortal(const DungeonPortal&) = delete;
  DungeonPortal& operator=(const DungeonPortal&) = delete;

  // Null without a current arena.
  std::unique_ptr<qm::PortalData> PortalData;
  std::vector<std::unique_ptr<MonsterData>> ArenaMonsterList;  // at most six kinds
  // The last wave drawn; its entries point into ArenaMonsterList.
  std::vector<MonsterData*> ArenaMonsterSpawnList;
  float SummonTime = 0;     // seconds gathered towards the next wave
  float SummonTimeMax = 0;  // seconds per wave

  // A new record of team Enemy with the health of the arena level the
  // player's trophies reach (raised by "Rune_EnemyHP", maximum untouched),
  // and the arena's summon timer.
  void OnEnterStagePortal();
  // A fresh choice of kinds; each gets the arena's monster level rounded
  // down, and the fraction of the level spread as +1 over random kinds.
  void ReflashMonsterList();
  // Kinds drawn uniformly among those the budget left still affords until
  // none does; a Collabo kind never opens a wave, and kinds costing nothing
  // are never drawn.
  const std::vector<MonsterData*>& GetMonsterSpawnList(float cost);

 private:
  GameData& game_;
};

}  // namespace qm
