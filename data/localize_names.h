// The display names of the game's enumerations and rewards (grades, roles,
// card and sling types, town conditions, content locks, shop menus, reward
// names with and without amounts) and the town characters' random lines, as
// localised texts: the keys are the game data's, the texts come through the
// text lookup that the localisation manager answers.
#pragma once

#include <string>
#include <string_view>

#include "data/profile_enums.h"
#include "data/reward_data.h"
#include "data/table_enums.h"

namespace qm {

class LocalizeNames {
 public:
  static std::string Localize(eGradeType type);
  static std::string Localize(eRoleType type);
  static std::string Localize(eCardType type);
  static std::string Localize(eSlingType type);
  // None and unknown values have no key of their own: the empty text.
  static std::string Localize(eTavrendelConditionType type);
  static std::string Localize(eLockContentsType type);
  static std::string LocalizeShopMenuName(eShopType type);
  // One of the building's character lines, drawn uniformly; the castle's for
  // any other building.
  static std::string LocalizeRandomTavrendelNPCScript(eTavrendelType type);

  // A reward's display name; the amount is not used.
  static std::string Localize(eRewardType type, float amount, std::string_view key);
  static std::string LocalizeName(const RewardData& reward) { return Localize(reward.rewardType, reward.amount, reward.key); }
  // "{name} x{amount}" for currencies, experience, tickets and cards; the name alone otherwise.
  static std::string LocalizeNameAmount(eRewardType type, float amount, std::string_view key);
  static std::string LocalizeNameAmount(const RewardData& reward) {
    return LocalizeNameAmount(reward.rewardType, reward.amount, reward.key);
  }

  // The key of a reward's display name; empty when it has none.
  static std::string RewardNameKey(eRewardType type, std::string_view key);
};

}  // namespace qm
