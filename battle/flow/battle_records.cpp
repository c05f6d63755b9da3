#include "battle/flow/battle_records.h"

#include "battle/flow/battle_sides.h"
#include "battle/flow/dungeon_arena_data.h"
#include "battle/flow/dungeon_pvp_data.h"
#include "data/game_data.h"

namespace qm {

std::unique_ptr<DungeonData> MakeDungeonData(GameData& game, eDungeonType type) {
  switch (type) {
    case eDungeonType::Arena: return std::make_unique<DungeonArenaData>(game);
    case eDungeonType::PvP: return std::make_unique<DungeonPvPData>(game);
    case eDungeonType::None: break;
  }
  return nullptr;
}

void InstallBattleMakers(GameData& game) {
  InstallPlayerUserDataFactory(game);
  game.DungeonDataFactory = MakeDungeonData;
}

}  // namespace qm
