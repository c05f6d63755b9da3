// A fingerprint of the battle units' state: the registry in order, each
// unit's place, health, target, slide and status effects, the live actions
// and the battle stream's position. Two runs of one scripted fight with one
// seed give one value.
#pragma once

#include <cstdint>

#include "engine/core/state_hash.h"

namespace qm {

// The battle's part of the run's state hash (nothing while no unit is on the field).
void AddBattleState(StateHasher& hash);
uint64_t BattleStateHash();

}  // namespace qm
