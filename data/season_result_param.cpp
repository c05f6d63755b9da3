/*
 * Looks up the arena row by key and turns its gift key into a reward; each draw replaces the gift
 * held before.
 */
#include "data/season_result_param.h"

#include "data/table_data.h"
#include "data/table_ladder.h"

namespace qm {

const TableArenaData* SeasonResultParam::TableArenaData() const { return TableData::GetTableArenaData(arenaKey); }

void SeasonResultParam::DrawGift() {
  const qm::TableArenaData* row = TableArenaData();
  gift = row && !row->season_gift_key.empty() ? RewardData(row->season_gift_key, 1, eRewardCondition::Arena) : RewardData();
}

}  // namespace qm
