// The record of the arena's enemy portal: its stat block holds the portal's
// health, and it chooses the arena's monster kinds. The battle record's
// portal owns it; the portal actor enters with it.
#pragma once

#include <vector>

#include "battle/units/actor_data.h"

namespace qm {

struct TableMonsterData;

class PortalData final : public ActorData {
 public:
  // No key, an empty stat block and no monster kinds yet.
  explicit PortalData(eTeamType teamType);

  // The arena's monster kinds, kept until the owner clears the list.
  std::vector<const TableMonsterData*> monsterList;

  // Fills an empty list with at most six Monster rows of that arena (any
  // group for 0): the arena's own rows shuffled, topped up from earlier
  // arenas. While the player's trophies are within
  // "DefineValue_FORCE_RUSH_MONSTER_TROPHY_LIMIT" in the first arena, only
  // four non-rush rows may take part. A list already filled is returned as it is.
  const std::vector<const TableMonsterData*>& GetMonsterList(int arenaNum, int group);
};

}  // namespace qm
