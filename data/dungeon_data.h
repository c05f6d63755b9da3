// The record of the battle in progress, as the live state reads it: the
// battle flow derives its arena and PvP records from it and gives GameData
// the factory that makes them (GameData::DungeonDataFactory).
#pragma once

#include "data/table_enums.h"

namespace qm {

class DungeonData {
 public:
  virtual ~DungeonData() = default;
  // That side's castle health over its maximum (Mine is the player).
  virtual float GetCastleHPProgress(eTeamType team) const = 0;
};

}  // namespace qm
