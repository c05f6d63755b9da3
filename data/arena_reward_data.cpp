/*
 * Answers what the shared claim rules ask of an arena milestone by looking its row up again on
 * each call. A missing row reads as 0 or an empty key, while the trophies and the arena record
 * come from the player's live data.
 */
#include "data/arena_reward_data.h"

#include "data/data.h"

namespace qm {

const qm::TableArenaRewardData* ArenaRewardData::TableArenaRewardData() const {
  return TableData::GetTableArenaRewardData(Key);
}

int ArenaRewardData::battleNum() const {
  const qm::TableArenaRewardData* row = TableArenaRewardData();
  return row ? row->arena_num : 0;
}

// The view borrows the row's text, so it must not outlive the table row.
std::string_view ArenaRewardData::giftKey() const {
  const qm::TableArenaRewardData* row = TableArenaRewardData();
  return row ? std::string_view(row->gift_key) : std::string_view();
}

int ArenaRewardData::amount() const {
  const qm::TableArenaRewardData* row = TableArenaRewardData();
  return row ? row->amount : 0;
}

int ArenaRewardData::trophy() const { return Data::User().trophy; }

int ArenaRewardData::rewardNum() const {
  const qm::TableArenaRewardData* row = TableArenaRewardData();
  return row ? row->num : 0;
}

int ArenaRewardData::rewardTrophy() const {
  const qm::TableArenaRewardData* row = TableArenaRewardData();
  return row ? row->trophy : 0;
}

// The index is 0-based while battleNum counts from 1.
BaseBattleData* ArenaRewardData::GetBattleData(int battleIndex) const { return Data::Game().GetArenaData(battleIndex); }

}  // namespace qm
