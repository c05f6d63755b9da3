// One trophy milestone of an arena (one per ArenaReward row of the arena),
// built by the arena's record from the tables and never saved. Its claim
// state is the counter of its arena's record in the profile's arena list.
#pragma once

#include "data/base_battle_data.h"

namespace qm {

struct TableArenaRewardData;

struct ArenaRewardData final : BaseBattleRewardData {
  explicit ArenaRewardData(std::string key) : BaseBattleRewardData(std::move(key)) {}

  // The ArenaReward row of Key; null when it has left the table.
  const qm::TableArenaRewardData* TableArenaRewardData() const;

  int battleNum() const override;
  std::string_view giftKey() const override;
  int amount() const override;
  int trophy() const override;  // the player's arena trophies
  int rewardNum() const override;
  int rewardTrophy() const override;
  // The running game's arena record at that index.
  BaseBattleData* GetBattleData(int battleIndex) const override;
};

}  // namespace qm
