// The record of one monster: its Monster row by key, the team it fights for
// (always Enemy) and its level. The portal's kinds, the wave logic and the
// monster unit use it.
#pragma once

#include <string>

#include "battle/units/unit_data.h"

namespace qm {

struct TableMonsterData;

class MonsterData final : public UnitData {
 public:
  // The stat block of the row's Stat row (empty without a row), then
  // UpdateAbility at that level.
  MonsterData(std::string key, eTeamType teamType, int level);

  // The Monster row of Key, looked up at each read; null when absent.
  const qm::TableMonsterData* TableMonsterData() const;

  // Each stat the row's growth row lists set to its value at `level`
  // (maximum raised), the current Hp scaled by "Rune_MonsterHP" when owned,
  // and the Atk rate of "Rune_MonsterAtk".
  void UpdateAbility() override;
  // The stat at the record's level from the row's Stat and growth rows.
  float GetStat(eStatType statType) const;
};

}  // namespace qm
