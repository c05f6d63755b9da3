// What the result of the last battle wrote into the profile, kept for the
// result popups that show it: the holdings as they were before, and the
// reward that was granted and saved with it.
#pragma once

#include <optional>
#include <vector>

#include "data/granted_reward.h"

namespace qm {

struct BattleResultRecord {
  // The result is in the profile; nothing of it may be granted again.
  bool committed = false;
  // Arena trophies or PvP crowns held before the result.
  int trophyBefore = 0;
  // The deck's bonus trophies as they stood before the deck's cards changed.
  int cardTrophyBonus = 0;
  // Each deck card's trophies before the result, in deck order.
  std::vector<int> deckTrophyBefore;
  // The reward box of an arena win or the gold of a PvP win, as granted.
  std::optional<GrantedReward> reward;
  // The player was told that a result could not be saved (told once a run).
  bool toldUnsaved = false;
};

}  // namespace qm
