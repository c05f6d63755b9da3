// The one way a reward reaches the profile when a popup hands it out: set
// up, its contents drawn once, the early-tutorial card gift put in, every
// item granted and a save asked for. What was granted comes back with the
// contents each item drew, so a reveal shows exactly that.
#pragma once

#include <vector>

#include "data/reward_data.h"

namespace qm {

class GameData;

struct RewardCommit {
  // The reward as set up, its drawn contents in rewardDataList.
  RewardData reward;
  // The items granted, in order: the contents of a box or bundle, else the reward itself.
  std::vector<RewardData> items;
};

// Grants `given` once through GameData::AddReward (which asks for a save).
RewardCommit CommitReward(GameData& game, const RewardData& given);

}  // namespace qm
