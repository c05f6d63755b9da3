// The player's progress on one arena of the ladder (one per Arena row),
// saved in the profile's arena list in ladder order: the claim counter of
// its trophy milestones and whether the arena screen offers its monster
// information. The milestones and the cards it unlocks are built on demand.
#pragma once

#include <vector>

#include "data/arena_reward_data.h"
#include "data/base_battle_data.h"

namespace qm {

struct TableArenaData;
struct CardData;

struct ArenaData : BaseBattleData {
  bool isMonsterInfo = true;  // the arena screen still offers its monster information

  ArenaData() = default;
  explicit ArenaData(std::string key) : BaseBattleData(std::move(key)) {}

  // The Arena row of Key; null when it has left the table.
  const qm::TableArenaData* TableArenaData() const;

  int battleNum() const override;  // the row's arena number; 0 without a row
  const BattleRewardList& GetRewardDataList() const override;
  BaseBattleRewardData* GetRewardDataFirst() const override { return FirstOf(GetRewardDataList()); }
  BaseBattleRewardData* GetRewardDataLast() const override { return LastOf(GetRewardDataList()); }
  BaseBattleRewardData* GetCurrentRewardData() const override { return CurrentOf(GetRewardDataList()); }
  BaseBattleRewardData* GetRewardData(int index) const override { return At(GetRewardDataList(), index); }

  // The arena's milestones, one per key of the row that has an ArenaReward
  // row, in the row's order; built on a call that finds none, then kept.
  const std::vector<std::unique_ptr<ArenaRewardData>>& GetArenaRewardDataList() const;
  // The profile's live records of the cards the arena unlocks, in the row's
  // order (keys without a record are left out); built on a call that finds
  // none, then kept.
  const std::vector<CardData*>& GetUnlockCardDatList() const;
  // The row describes its monsters and the player has not turned them off.
  bool IsMonsterInfoView() const;
  void SetMonsterInfoView(bool isView) { isMonsterInfo = isView; }

  template <class F>
  void Fields(F& f) {
    BaseBattleData::Fields(f);
    f("isMonsterInfo", isMonsterInfo);
  }

 private:
  mutable std::vector<CardData*> unlockCardDatList;
  mutable BattleRewardCache<ArenaRewardData> rewardDataList;
};

}  // namespace qm
