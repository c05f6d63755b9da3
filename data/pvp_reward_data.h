// One crown milestone of a PvP tier (one per PvPReward row of the tier),
// built by the tier's record from the tables and never saved. Its claim
// state is the counter of its tier's record in the profile's PvP list.
#pragma once

#include "data/base_battle_data.h"

namespace qm {

struct TablePvPRewardData;

struct PvPRewardData final : BaseBattleRewardData {
  explicit PvPRewardData(std::string key) : BaseBattleRewardData(std::move(key)) {}

  // The PvPReward row of Key; null when it has left the table.
  const qm::TablePvPRewardData* TablePvPRewardData() const;

  int battleNum() const override;
  std::string_view giftKey() const override;
  int amount() const override;
  int trophy() const override;  // the player's PvP crowns
  int rewardNum() const override;
  int rewardTrophy() const override;
  // The running game's PvP tier record at that index.
  BaseBattleData* GetBattleData(int battleIndex) const override;
};

}  // namespace qm
