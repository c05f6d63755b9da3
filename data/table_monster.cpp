/*
 * Completes a monster row after its columns are read: enum texts become enum values, then two keys
 * are looked up as pointers to stat rows. The qualified names in the initializers reach the base
 * strings, which enum members of the same name hide. The value methods forward to the Stat row and
 * tolerate a null pointer.
 */
#include "data/table_monster.h"

#include "data/table_data.h"

namespace qm {

TableMonsterData::TableMonsterData(const TableRow& row, TableData& tables)
    : MonsterRecord(row),
      monster_type(ParseEnum<eMonsterType>(MonsterRecord::monster_type)),
      attack_type(ParseEnum<eAttackType>(MonsterRecord::attack_type)),
      appear_type(ParseEnum<eMonsterAppearType>(MonsterRecord::appear_type)),
      attack_motion_type(ParseEnum<eAttackMotionType>(MonsterRecord::attack_motion_type)),
      special_apply_type(ParseEnum<eArenaSpecialApplyType>(MonsterRecord::special_apply_type)),
      sling_type(ParseEnum<eSlingType>(MonsterRecord::sling_type)) {
  TableStatData = tables.TableStatDictionaryGetter().Find(stat_key);
  TableStatIncreaseData = tables.TableStatIncreaseDictionaryGetter().Find(stat_increase_key);
}

float TableMonsterData::GetValue(eStatType type) const { return TableStatData ? TableStatData->GetValue(type) : 0.f; }
bool TableMonsterData::HasValue(eStatType type) const { return TableStatData && TableStatData->HasValue(type); }

}  // namespace qm
