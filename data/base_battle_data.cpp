#include "data/base_battle_data.h"

#include "data/saturate.h"

namespace qm {

// Rung records.

bool BaseBattleData::IsReward() const {
  const BaseBattleRewardData* last = GetRewardDataLast();
  return last && rewardNum <= last->rewardNum();
}

bool BaseBattleData::IsRewarded() const {
  const BaseBattleRewardData* last = GetRewardDataLast();
  return last && last->rewardNum() < rewardNum;
}

void BaseBattleData::SetReward(int num) { rewardNum = SaturateAdd(num, 1); }

int BaseBattleData::GetFirstTrophy() const {
  const BaseBattleRewardData* first = GetRewardDataFirst();
  return first ? first->rewardTrophy() : 0;
}

int BaseBattleData::GetLastTrophy() const {
  const BaseBattleRewardData* last = GetRewardDataLast();
  return last ? last->rewardTrophy() : 0;
}

BaseBattleRewardData* BaseBattleData::CurrentOf(const BattleRewardList& list) {
  for (BaseBattleRewardData* milestone : list)
    if (!milestone->IsRewarded()) return milestone;
  return nullptr;
}

BaseBattleRewardData* BaseBattleData::At(const BattleRewardList& list, int index) {
  if (index < 0 || size_t(index) >= list.size()) return nullptr;
  return list[size_t(index)];
}

// Milestones.

RewardData& BaseBattleRewardData::GetRewardData() {
  if (!rewardData) rewardData.emplace(giftKey(), float(amount()), eRewardCondition::Arena);
  return *rewardData;
}

bool BaseBattleRewardData::IsReward() const {
  const BaseBattleData* battle = GetBattleData(battleNum() - 1);
  if (!battle || battle->rewardNum > rewardNum()) return false;
  return trophy() >= rewardTrophy();
}

bool BaseBattleRewardData::IsRewarded() const {
  const BaseBattleData* battle = GetBattleData(battleNum() - 1);
  return battle && rewardNum() < battle->rewardNum;
}

bool BaseBattleRewardData::IsPrevReward() const {
  const int index = battleNum() - 1;
  // The profile's ladder list has no gaps, so the walk ends at its end even
  // when a bad row gives a huge rung number.
  for (int i = 0; i < index; ++i) {
    const BaseBattleData* earlier = GetBattleData(i);
    if (!earlier) break;
    if (earlier->IsReward()) return true;
  }
  const BaseBattleData* battle = GetBattleData(index);
  if (!battle) return false;
  // The rung's lower-numbered milestones. Numbers may run on across the
  // ladder (arena 2 starting at 6), so they are compared rather than
  // counted as positions in the list.
  const int num = rewardNum();
  for (const BaseBattleRewardData* earlier : battle->GetRewardDataList())
    if (earlier->rewardNum() < num && earlier->IsReward()) return true;
  return false;
}

void BaseBattleRewardData::SetReward() {
  if (BaseBattleData* battle = GetBattleData(battleNum() - 1)) battle->rewardNum = SaturateAdd(rewardNum(), 1);
}

}  // namespace qm
