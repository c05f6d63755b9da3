// The record of an actor that grows with a level (units launched from cards,
// monsters): the level its stats are computed at, and the step that builds
// its stat block from its tables.
#pragma once

#include <string>

#include "battle/units/actor_data.h"

namespace qm {

class UnitData : public ActorData {
 public:
  UnitData(std::string key, eTeamType teamType) : ActorData(std::move(key), teamType) {}

  int level = 0;

  // Builds Ability from the record's tables at `level`.
  virtual void UpdateAbility() = 0;
};

}  // namespace qm
