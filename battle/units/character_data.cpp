/*
 * Builds a character's record at construction, so its stats are ready before an actor enters with
 * it.
 */
#include "battle/units/character_data.h"

#include "data/table_data.h"

namespace qm {

CharacterData::CharacterData(std::string key, eTeamType teamType, std::string cardKey, int level)
    : PlayerData(std::move(key), teamType, std::move(cardKey), level) {
  Build();
}

const TableCharacterData* CharacterData::TableCharacterData() const { return TableData::GetTableCharacterData(Key); }

}  // namespace qm
