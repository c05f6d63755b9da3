/*
 * Looks the tier's row up by Key on each call and serves its milestones from a mutable cache, so a
 * const getter may build them.
 */
#include "data/pvp_data.h"

#include "data/table_data.h"

namespace qm {

const qm::TablePvPTierData* PvPData::TablePvPTierData() const { return TableData::GetTablePvPTierData(Key); }

int PvPData::battleNum() const {
  const qm::TablePvPTierData* row = TablePvPTierData();
  return row ? row->tire_num : 0;
}

const BattleRewardList& PvPData::GetRewardDataList() const {
  // Called only for its effect: it fills the cache whose base-typed list is returned next.
  GetPvPRewardDataList();
  return rewardDataList.Bases();
}

const std::vector<std::unique_ptr<PvPRewardData>>& PvPData::GetPvPRewardDataList() const {
  if (rewardDataList.empty()) {
    if (const qm::TablePvPTierData* row = TablePvPTierData()) {
      for (const std::string& key : row->pvp_reward_key_list) {
        if (TableData::GetTablePvPRewardData(key)) rewardDataList.Add(std::make_unique<PvPRewardData>(key));
      }
    }
  }
  return rewardDataList.Items();
}

}  // namespace qm
