/*
 * Creates the record that matches a battle type and registers the makers on the live state, the
 * sides' factory first and then the record factory.
 */
#include "battle/flow/battle_records.h"

#include "battle/flow/battle_sides.h"
#include "battle/flow/dungeon_arena_data.h"
#include "battle/flow/dungeon_pvp_data.h"
#include "data/game_data.h"

namespace qm {

std::unique_ptr<DungeonData> MakeDungeonData(GameData& game, eDungeonType type) {
  std::unique_ptr<DungeonData> record;
  switch (type) {
    case eDungeonType::Arena: record = std::make_unique<DungeonArenaData>(game); break;
    case eDungeonType::PvP: record = std::make_unique<DungeonPvPData>(game); break;
    case eDungeonType::None: break;
  }
  // None leaves the record null, so the battle seed is copied only into a record that was made.
  if (record) record->Seed = game.BattleSeed;
  return record;
}

void InstallBattleMakers(GameData& game) {
  InstallPlayerUserDataFactory(game);
  game.DungeonDataFactory = MakeDungeonData;
}

}  // namespace qm
