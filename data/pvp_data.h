// The player's progress on one PvP tier (one per PvPTier row), saved in the
// profile's PvP list in tier order: the claim counter of its crown
// milestones, which are built on demand.
#pragma once

#include <vector>

#include "data/base_battle_data.h"
#include "data/pvp_reward_data.h"

namespace qm {

struct TablePvPTierData;

struct PvPData : BaseBattleData {
  PvPData() = default;
  explicit PvPData(std::string key) : BaseBattleData(std::move(key)) {}

  // The PvPTier row of Key; null when it has left the table.
  const qm::TablePvPTierData* TablePvPTierData() const;

  int battleNum() const override;  // the row's tier number; 0 without a row
  const BattleRewardList& GetRewardDataList() const override;
  BaseBattleRewardData* GetRewardDataFirst() const override { return FirstOf(GetRewardDataList()); }
  BaseBattleRewardData* GetRewardDataLast() const override { return LastOf(GetRewardDataList()); }
  BaseBattleRewardData* GetCurrentRewardData() const override { return CurrentOf(GetRewardDataList()); }
  BaseBattleRewardData* GetRewardData(int index) const override { return At(GetRewardDataList(), index); }

  // The tier's milestones, one per key of the row that has a PvPReward row,
  // in the row's order; built on a call that finds none, then kept.
  const std::vector<std::unique_ptr<PvPRewardData>>& GetPvPRewardDataList() const;

 private:
  mutable BattleRewardCache<PvPRewardData> rewardDataList;
};

}  // namespace qm
