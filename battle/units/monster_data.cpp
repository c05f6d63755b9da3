/*
 * Builds a monster's stat block from its table rows and raises it to the monster's level. The
 * constructor creates the block, and UpdateAbility then applies the growth stats followed by the
 * artifact effects.
 */
#include "battle/units/monster_data.h"

#include "data/data.h"
#include "data/table_data.h"
#include "engine/core/log.h"

namespace qm {

MonsterData::MonsterData(std::string key, eTeamType teamType, int level) : UnitData(std::move(key), teamType) {
  const qm::TableMonsterData* row = TableMonsterData();
  const TableStatData* stat = row ? row->TableStatData : nullptr;
  if (stat) {
    Ability = std::make_shared<AbilityData>(*stat);
  } else {
    // An empty block keeps a broken row from stopping the wave.
    Log::WarnOnce("MonsterData.stat." + Key, "MonsterData: monster \"" + Key + "\" has no Monster row or Stat row");
    Ability = std::make_shared<AbilityData>();
  }
  // Must be set before UpdateAbility, which reads it through GetStat. Ability must exist by then
  // too, as it is used there without a null test.
  this->level = level;
  UpdateAbility();
}

const TableMonsterData* MonsterData::TableMonsterData() const { return TableData::GetTableMonsterData(Key); }

void MonsterData::UpdateAbility() {
  const qm::TableMonsterData* row = TableMonsterData();
  if (row && row->TableStatIncreaseData) {
    for (eStatType type : row->TableStatIncreaseData->GetStatTypeEnumerator()) {
      Ability->SetStat(type, GetStat(type), true);
    }
  }
  const GameData& game = Data::Game();
  if (game.IsArtifactAbility("Rune_MonsterHP")) {
    // Scales from the maximum after growth is applied, so this must follow the loop: a maximum of
    // 100 and an artifact value of 0.2 give 120.
    Ability->SetStat(eStatType::Hp, Ability->GetStatMax(eStatType::Hp) * (1 + game.GetArtifactValue("Rune_MonsterHP")),
                     false);
  }
  Ability->SetStatBonusRate(eStatType::Atk, "Rune_MonsterAtk", game.GetArtifactValue("Rune_MonsterAtk"));
}

float MonsterData::GetStat(eStatType statType) const {
  const qm::TableMonsterData* row = TableMonsterData();
  if (!row) return 0;
  return GameData::GetStat(statType, row->TableStatData, row->TableStatIncreaseData, level);
}

}  // namespace qm
