/*
 * Answers what a milestone asks and pays by looking up its row anew on each call, with zero or an
 * empty key when the row is gone, while the player's crowns and the tier record come from the
 * running game.
 */
#include "data/pvp_reward_data.h"

#include "data/data.h"

namespace qm {

const qm::TablePvPRewardData* PvPRewardData::TablePvPRewardData() const {
  return TableData::GetTablePvPRewardData(Key);
}

int PvPRewardData::battleNum() const {
  const qm::TablePvPRewardData* row = TablePvPRewardData();
  return row ? row->pvp_tier : 0;
}

std::string_view PvPRewardData::giftKey() const {
  const qm::TablePvPRewardData* row = TablePvPRewardData();
  return row ? std::string_view(row->gift_key) : std::string_view();
}

int PvPRewardData::amount() const {
  const qm::TablePvPRewardData* row = TablePvPRewardData();
  return row ? row->amount : 0;
}

// Read from the player, not the row, so it is the same for all milestones.
int PvPRewardData::trophy() const { return Data::User().pvpTrophy; }

int PvPRewardData::rewardNum() const {
  const qm::TablePvPRewardData* row = TablePvPRewardData();
  return row ? row->num : 0;
}

int PvPRewardData::rewardTrophy() const {
  const qm::TablePvPRewardData* row = TablePvPRewardData();
  return row ? row->pvp_trophy : 0;
}

BaseBattleData* PvPRewardData::GetBattleData(int battleIndex) const { return Data::Game().GetPvPData(battleIndex); }

}  // namespace qm
