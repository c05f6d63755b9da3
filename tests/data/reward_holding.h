// What a player holds of the kinds a reward adds, and what a granted reward
// adds up to (nested contents included): for tests that check a grant
// changed the profile by exactly what was revealed.
#pragma once

#include <ostream>

#include "data/card_data.h"
#include "data/reward_data.h"
#include "data/user_data.h"

namespace qm::testing {

struct Holding {
  int gold = 0, gem = 0, cards = 0;
  bool operator==(const Holding&) const = default;
  Holding operator+(const Holding& o) const { return {gold + o.gold, gem + o.gem, cards + o.cards}; }
};

inline Holding HeldBy(const UserData& user) {
  Holding h{user.gold, user.gem, 0};
  for (const auto& card : user.cardDataList)
    if (card) h.cards += card->cardCount;
  return h;
}

inline void AddUp(const RewardData& reward, Holding& sum) {
  if (!reward.rewardDataList.empty()) {
    for (const RewardData& item : reward.rewardDataList) AddUp(item, sum);
    return;
  }
  const int amount = int(reward.amount);
  if (reward.rewardType == eRewardType::Gold) sum.gold += amount;
  if (reward.rewardType == eRewardType::Gem) sum.gem += amount;
  if (reward.rewardType == eRewardType::Card) sum.cards += amount;
}

inline Holding Granted(const RewardData& reward) {
  Holding sum;
  AddUp(reward, sum);
  return sum;
}

inline std::ostream& operator<<(std::ostream& out, const Holding& h) {
  return out << h.gold << " gold, " << h.gem << " gems, " << h.cards << " cards";
}

}  // namespace qm::testing
