// The progress records of a battle ladder (the arenas, the PvP tiers): a
// rung's record, saved in the profile with the number of its next milestone
// to claim, and one trophy milestone of a rung, built from the tables. The
// claim rules shared by both ladders live here; the ladder lists, progress
// bars, reward frames and notice marks ask them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/i_game_data.h"
#include "data/reward_data.h"

namespace qm {

struct BaseBattleRewardData;

// A rung's milestones in table order.
using BattleRewardList = std::vector<BaseBattleRewardData*>;

struct BaseBattleData : IGameData {
  int rewardNum = 1;  // the number of the next milestone to claim; lower numbers are claimed

  BaseBattleData() = default;
  explicit BaseBattleData(std::string key) : IGameData(std::move(key)) {}

  // --- What each ladder fills in.
  virtual int battleNum() const = 0;  // the rung's 1-based number on its ladder
  virtual const BattleRewardList& GetRewardDataList() const = 0;
  virtual BaseBattleRewardData* GetRewardDataFirst() const = 0;  // null without milestones
  virtual BaseBattleRewardData* GetRewardDataLast() const = 0;
  // The first milestone not claimed yet; null when all are or there are none.
  virtual BaseBattleRewardData* GetCurrentRewardData() const = 0;
  virtual BaseBattleRewardData* GetRewardData(int index) const = 0;  // null outside the list

  // Some milestone is still unclaimed (trophies play no part); false without milestones.
  bool IsReward() const;
  // The milestone numbered num is not claimed yet.
  bool IsReward(int num) const { return num >= rewardNum; }
  bool IsRewarded(int num) const { return num < rewardNum; }
  // Every milestone is claimed; false without milestones.
  bool IsRewarded() const;
  // Claims the milestone numbered num and every lower one.
  void SetReward(int num);
  // The first and last thresholds; 0 without milestones.
  int GetFirstTrophy() const;
  int GetLastTrophy() const;

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("rewardNum", rewardNum);
  }

 protected:
  // The list operations every ladder shares.
  static BaseBattleRewardData* FirstOf(const BattleRewardList& list) { return list.empty() ? nullptr : list.front(); }
  static BaseBattleRewardData* LastOf(const BattleRewardList& list) { return list.empty() ? nullptr : list.back(); }
  static BaseBattleRewardData* CurrentOf(const BattleRewardList& list);
  static BaseBattleRewardData* At(const BattleRewardList& list, int index);
};

// One milestone of a rung. It keeps no claim state: whether it is claimed
// follows from its number and the counter of its rung's record, which it
// finds on its ladder at index battleNum - 1.
struct BaseBattleRewardData : IGameData {
  explicit BaseBattleRewardData(std::string key) : IGameData(std::move(key)) {}

  // --- What each ladder fills in from its row.
  virtual int battleNum() const = 0;  // the rung it belongs to
  virtual std::string_view giftKey() const = 0;
  virtual int amount() const = 0;
  virtual int trophy() const = 0;     // the player's trophies on this ladder now
  virtual int rewardNum() const = 0;  // its 1-based number within the rung
  virtual int rewardTrophy() const = 0;  // the threshold
  // The ladder's rung record at that index of the profile's list; null outside it.
  virtual BaseBattleData* GetBattleData(int battleIndex) const = 0;

  // The milestone's reward (Arena condition), drawn from its gift on the
  // first call and then the same object; callers may set its timing.
  RewardData& GetRewardData();
  // Claimable now: its rung has a record, it is not claimed, and the
  // trophies reach the threshold.
  bool IsReward() const;
  bool IsRewarded() const;
  // Something must be claimed first: an earlier rung still has an
  // unclaimed milestone, or an earlier milestone of this rung is claimable.
  bool IsPrevReward() const;
  // Marks it and every lower-numbered milestone of its rung claimed;
  // nothing without a rung record. Granting is the caller's.
  void SetReward();

 private:
  std::optional<RewardData> rewardData;
};

// A rung's milestones of one ladder, built once from its row and kept: the
// owners in table order, and the same entries as milestones.
template <class T>
class BattleRewardCache {
 public:
  bool empty() const { return items_.empty(); }
  void Add(std::unique_ptr<T> item) {
    bases_.push_back(item.get());
    items_.push_back(std::move(item));
  }
  const std::vector<std::unique_ptr<T>>& Items() const { return items_; }
  const BattleRewardList& Bases() const { return bases_; }

 private:
  std::vector<std::unique_ptr<T>> items_;
  BattleRewardList bases_;
};

}  // namespace qm
