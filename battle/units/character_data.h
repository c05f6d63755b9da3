// The record of a character unit launched from a card; Key is the card row's
// Character row key, not the card key.
#pragma once

#include <string>

#include "battle/units/player_data.h"

namespace qm {

struct TableCharacterData;

class CharacterData final : public PlayerData {
 public:
  CharacterData(std::string key, eTeamType teamType, std::string cardKey, int level);

  // The Character row of Key; null when absent.
  const qm::TableCharacterData* TableCharacterData() const;
};

}  // namespace qm
