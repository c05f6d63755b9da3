// The player's progress on one PvP tier (one per PvPTier row), saved in the
// profile's PvP list in tier order.
#pragma once

#include "data/base_battle_data.h"

namespace qm {

struct TablePvPTierData;

struct PvPData : BaseBattleData {
  PvPData() = default;
  explicit PvPData(std::string key) : BaseBattleData(std::move(key)) {}

  // The PvPTier row of Key; null when it has left the table.
  const qm::TablePvPTierData* TablePvPTierData() const;
};

}  // namespace qm
