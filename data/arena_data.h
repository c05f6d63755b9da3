// The player's progress on one arena of the ladder (one per Arena row), saved
// in the profile's arena list in ladder order.
#pragma once

#include "data/base_battle_data.h"

namespace qm {

struct TableArenaData;

struct ArenaData : BaseBattleData {
  bool isMonsterInfo = true;  // the arena screen still offers its monster information

  ArenaData() = default;
  explicit ArenaData(std::string key) : BaseBattleData(std::move(key)) {}

  // The Arena row of Key; null when it has left the table.
  const qm::TableArenaData* TableArenaData() const;

  template <class F>
  void Fields(F& f) {
    BaseBattleData::Fields(f);
    f("isMonsterInfo", isMonsterInfo);
  }
};

}  // namespace qm
