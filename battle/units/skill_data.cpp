/*
 * Builds a skill's record on top of PlayerData and looks up its table row by Key on demand.
 */
#include "battle/units/skill_data.h"

#include "data/table_data.h"

namespace qm {

SkillData::SkillData(std::string key, eTeamType teamType, std::string cardKey, int level)
    : PlayerData(std::move(key), teamType, std::move(cardKey), level) {
  Build();
}

const TableSkillData* SkillData::TableSkillData() const { return TableData::GetTableSkillData(Key); }

}  // namespace qm
