/*
 * Builds a castle for each PvP side that exists and gives both the same starting mana. A side the
 * live state lacks leaves its castle null.
 */
#include "battle/flow/dungeon_pvp_data.h"

#include "data/game_data.h"
#include "data/table_data.h"

namespace qm {

DungeonPvPData::DungeonPvPData(GameData& game) {
  const float startMana = TableData::GetDefineValue("DefineValue_PVP_DUNGEON_START_MANA");
  if (game.PVPUserMineData) {
    CastleMine = std::make_unique<DungeonCastleData>(*game.PVPUserMineData);
    CastleMine->StageMP = startMana;
  }
  if (game.PVPUserEnemyData) {
    CastleEnemy = std::make_unique<DungeonCastleData>(*game.PVPUserEnemyData);
    CastleEnemy->StageMP = startMana;
  }
}

}  // namespace qm
