// The record the season result popup opens with: the season that ended, the
// arena the player was in and the trophies then, and the season gift drawn
// once when the season ended, so the popup shows what the lobby grants.
#pragma once

#include <string>

#include "data/reward_data.h"

namespace qm {

struct TableArenaData;

struct SeasonResultParam {
  int season = 0;
  std::string arenaKey;
  int trophy = 0;
  // Empty (type None) when the ended arena has no row or no gift.
  RewardData gift;

  // The Arena row of arenaKey, looked up at every read; null without one.
  const qm::TableArenaData* TableArenaData() const;
  // Draws the ended arena's season gift (amount 1, condition Arena) into `gift`.
  void DrawGift();
};

}  // namespace qm
