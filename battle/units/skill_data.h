// The record of a skill launched from a card; Key is the card row's Skill
// row key, not the card key.
#pragma once

#include <string>

#include "battle/units/player_data.h"

namespace qm {

struct TableSkillData;

class SkillData final : public PlayerData {
 public:
  SkillData(std::string key, eTeamType teamType, std::string cardKey, int level);

  // The Skill row of Key; null when absent.
  const qm::TableSkillData* TableSkillData() const;
};

}  // namespace qm
