// The record every battlefield actor enters with: the table key of what it
// is, its side, its id for this spawn and its stat block. The actor registry
// builds a fresh record for every spawn; the records of each kind of actor
// derive from it.
#pragma once

#include <memory>
#include <string>

#include "battle/units/ability_data.h"
#include "data/i_game_data.h"
#include "data/table_enums.h"

namespace qm {

class ActorData : public IGameData {
 public:
  // Sets the key, the side and a new random id.
  ActorData(std::string key, eTeamType teamType);
  ActorData(const ActorData&) = delete;
  ActorData& operator=(const ActorData&) = delete;

  // A version-4 UUID in its 36-character hyphenated form, new for each record
  // and so for each spawn; the registry keys its maps by it.
  std::string Guid;
  eTeamType TeamType = eTeamType::None;
  // Built by the kind of record; null for records without stats (castles).
  // Shared because status effects and actions read the stats of the actor
  // that caused them after that actor may have left the field.
  std::shared_ptr<AbilityData> Ability;
};

}  // namespace qm
