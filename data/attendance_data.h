// One day of the attendance calendar as the profile saves it (taken, ad
// bonus taken), with its reward drawn from its row. The attendance popup
// shows and claims the days; GameData keeps the cycle.
#pragma once

#include "data/i_game_data.h"
#include "data/reward_data.h"

namespace qm {

struct TableAttendanceData;

struct AttendanceData : IGameData {
  bool isRewarded = false;
  int adsRewardCount = 0;
  qm::RewardData rewardData;  // not saved: the object every read refreshes
  qm::RewardData drawnRewardData;  // not saved: the run's one draw
  bool isRewardDrawn = false;

  AttendanceData() = default;
  explicit AttendanceData(std::string key) : IGameData(std::move(key)) {}
  void Initialize() {}

  // The attendance row of Key; null when it has left the table.
  const qm::TableAttendanceData* TableAttendanceData() const;
  // The day's reward, drawn afresh at every read (amount, arena scaling,
  // gift entry); a gift key without a row keeps the previous draw.
  qm::RewardData& RewardData();
  // The day's reward as this run first drew it, kept for the run: what the
  // calendar shows is what a claim or a bonus grants.
  qm::RewardData& DrawnRewardData();
  // Today's entry or an earlier one.
  bool IsPastPresentRewardDay() const;
  bool IsRewarded() const { return isRewarded; }
  // Today's entry whose ad bonus is not taken yet.
  bool IsAdsReward() const;
  // Today's entry, not taken yet.
  bool IsReward() const;

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("isRewarded", isRewarded);
    f("adsRewardCount", adsRewardCount);
  }
};

}  // namespace qm
