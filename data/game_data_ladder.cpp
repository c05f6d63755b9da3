#include "data/game_data.h"

namespace qm {

namespace {

// The first unclaimed milestone of the rungs, in ladder order, that still
// have one; rungs without milestones give none and are passed over.
template <class Records>
BaseBattleRewardData* FirstCurrentReward(const Records& records) {
  for (const auto& record : records) {
    if (!record || record->IsRewarded()) continue;
    if (BaseBattleRewardData* current = record->GetCurrentRewardData()) return current;
  }
  return nullptr;
}

}  // namespace

BaseBattleRewardData* GameData::GetCurrentArenaRewardData() const { return FirstCurrentReward(userData->arenaList); }

BaseBattleRewardData* GameData::GetCurrentPvPRewardData() const { return FirstCurrentReward(userData->pvpList); }

PvPDeckPool& GameData::PvPMineDeckPool() { return userData->pvpDeckPool.GetReflashDeckPool(*this); }

}  // namespace qm
