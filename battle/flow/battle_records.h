// The makers the live state uses for a battle: the battle sides and the
// record of the battle in progress. The binary installs them once at start.
#pragma once

#include <memory>

#include "data/dungeon_data.h"
#include "data/profile_enums.h"

namespace qm {

class GameData;

// DungeonArenaData for Arena, DungeonPvPData for PvP, null otherwise.
std::unique_ptr<DungeonData> MakeDungeonData(GameData& game, eDungeonType type);

// Sets game.PlayerUserDataFactory (InstallPlayerUserDataFactory) and
// game.DungeonDataFactory (MakeDungeonData).
void InstallBattleMakers(GameData& game);

}  // namespace qm
