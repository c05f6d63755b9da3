// The record of a PvP battle: the player's castle against the generated
// opponent's. Made by the battle record maker when a PvP battle is entered;
// it has no portal.
#pragma once

#include <memory>

#include "data/dungeon_data.h"

namespace qm {

class GameData;

class DungeonPvPData final : public DungeonData {
 public:
  // A castle for each side the live state built, both at
  // "DefineValue_PVP_DUNGEON_START_MANA".
  explicit DungeonPvPData(GameData& game);

  std::unique_ptr<DungeonCastleData> CastleMine;
  std::unique_ptr<DungeonCastleData> CastleEnemy;

  using DungeonData::GetCastle;
  // The opponent's castle for Enemy, the player's for any other team.
  DungeonCastleData* GetCastle(eTeamType team) override {
    return team == eTeamType::Enemy ? CastleEnemy.get() : CastleMine.get();
  }
};

}  // namespace qm
