/*
 * Draws a day's reward from its table row and reads the claim state from the live game. RewardData
 * refreshes one shared object at each call, and DrawnRewardData keeps a clone of its first result,
 * so later refreshes leave that one alone.
 */
#include "data/attendance_data.h"

#include "data/data.h"
#include "foundation/util_level.h"

namespace qm {

const TableAttendanceData* AttendanceData::TableAttendanceData() const {
  return TableData::GetTableAttendanceData(Key);
}

qm::RewardData& AttendanceData::RewardData() {
  const qm::TableAttendanceData* row = TableAttendanceData();
  if (!row) return rewardData;
  float amount = row->amount();
  // An amount of 1.5 at best arena 7 gives 10.5, which rounds to the even 10.
  if (row->is_amount_arena_rate) amount = Util::RoundHalfEven(amount * float(Data::Game().User().bestArena));
  rewardData.Initialize(row->gift_key, amount, eRewardCondition::Arena);
  rewardData.SetRewardTiming(eRewardTiming::AttendanceReward);
  return rewardData;
}

qm::RewardData& AttendanceData::DrawnRewardData() {
  if (!isRewardDrawn && TableAttendanceData()) {
    drawnRewardData = RewardData().Clone();
    isRewardDrawn = true;
  }
  return drawnRewardData;
}

bool AttendanceData::IsPastPresentRewardDay() const {
  const qm::TableAttendanceData* row = TableAttendanceData();
  // Days count from 1 and the index from 0: day 3 passes once the index is 2.
  return row && Data::Game().User().attendanceIndex >= row->day - 1;
}

bool AttendanceData::IsAdsReward() const { return Data::Game().CurrentAttendanceData() == this && adsRewardCount <= 0; }

bool AttendanceData::IsReward() const { return Data::Game().IsAttendanceReward(*this); }

}  // namespace qm
