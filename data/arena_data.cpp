/*
 * Resolves an arena's key to its table row and derives its number, milestones and unlocked cards
 * from it. The row is looked up on each call, and a missing one gives 0, false or an empty list;
 * the lists are filled inside const getters through mutable caches.
 */
#include "data/arena_data.h"

#include "data/data.h"

namespace qm {

const qm::TableArenaData* ArenaData::TableArenaData() const { return TableData::GetTableArenaData(Key); }

int ArenaData::battleNum() const {
  const qm::TableArenaData* row = TableArenaData();
  return row ? row->arena_num : 0;
}

const BattleRewardList& ArenaData::GetRewardDataList() const {
  // Called for its side effect: it fills the cache whose base-type view is returned next.
  GetArenaRewardDataList();
  return rewardDataList.Bases();
}

const std::vector<std::unique_ptr<ArenaRewardData>>& ArenaData::GetArenaRewardDataList() const {
  if (rewardDataList.empty()) {
    if (const qm::TableArenaData* row = TableArenaData()) {
      for (const std::string& key : row->arena_reward_key_list) {
        if (TableData::GetTableArenaRewardData(key)) rewardDataList.Add(std::make_unique<ArenaRewardData>(key));
      }
    }
  }
  return rewardDataList.Items();
}

const std::vector<CardData*>& ArenaData::GetUnlockCardDatList() const {
  if (unlockCardDatList.empty()) {
    const qm::TableArenaData* row = TableArenaData();
    if (row) {
      // The list borrows pointers to the user's records, so it is valid only while those records
      // live.
      const auto& cards = Data::User().cardDataList;
      for (const std::string& key : row->unlock_card_key_list) {
        for (const auto& card : cards) {
          if (card && card->Key == key) {
            unlockCardDatList.push_back(card.get());
            break;
          }
        }
      }
    }
  }
  return unlockCardDatList;
}

bool ArenaData::IsMonsterInfoView() const {
  const qm::TableArenaData* row = TableArenaData();
  return row && !row->desc_monster_key.empty() && isMonsterInfo;
}

}  // namespace qm
