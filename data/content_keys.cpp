/*
 * Builds the full list of content keys that must exist. BuiltContentKeys expands prefixes with
 * numbers or names into whole keys, and RequiredContentKeys puts the named lists of the header
 * before them and drops repeats. The result keeps that order, which is also the order in which
 * absent keys are reported.
 */
#include "data/content_keys.h"

#include <functional>
#include <set>

namespace qm {

namespace {

// A prefix and the numbers from `from` to `to`, both included.
struct KeyRange {
  const char* prefix;
  // {"Gift_QuestDaily_", 1, 3} gives three keys, ending in 1, 2 and 3; a `from` above `to` would
  // give none.
  int from, to;
};

constexpr KeyRange kTextRanges[] = {
    {"Localize_RewardIName_", 21, 24},
    {"Localize_RewardIName_", 51, 56},
    {"Localize_ShopProductName_", 6001, 6003},
    {"Localize_ShopProductName_", 20001, 20004},
    {"Localize_GradeName_", 1, 4},
    {"Localize_CharacterRoleName_", 1, 4},
    {"Localize_SlingType_", 1, 4},
    {"Localize_CardTypeName_", 1, 2},
    {"Localize_Tavrendel_Condition_", 1, 5},
    {"Localize_TimeSpan_", 1, 5},
};

constexpr KeyRange kRowRanges[] = {
    {"RewardBox_", 10001, 10006},  {"RewardBox_", 20001, 20004}, {"RewardBox_", 110001, 110003},
    {"RewardBox_", 210001, 210004}, {"RewardBox_", 220001, 220004}, {"Tutorial_", 1000001, 1000008},
    {"Gift_QuestDaily_", 1, 3},
};

}  // namespace

std::vector<std::string> BuiltContentKeys() {
  std::vector<std::string> keys;
  auto add = [&keys](const std::string& prefix, std::initializer_list<int> numbers) {
    for (int n : numbers) keys.push_back(prefix + std::to_string(n));
  };
  auto range = [&keys](const std::string& prefix, int from, int to) {
    for (int n = from; n <= to; ++n) keys.push_back(prefix + std::to_string(n));
  };
  // These numbers have gaps (7 and 12 are not demanded), so they are listed singly and not as a
  // range.
  add("Localize_ShopMenu_", {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13});
  add("Localize_RewardIName_", {1, 2, 3, 6, 7, 8, 9, 10});
  for (const KeyRange& r : kTextRanges) range(r.prefix, r.from, r.to);
  for (const char* topic : {"LevelQuest", "BattlePass", "DailyQuest", "ArenaTrophy", "PvP", "PvPTitle", "PvPBattlePass",
                            "PvPTierTrophy", "KingCastle", "Artifact", "SkinShop", "GemMine", "TrophyShop"}) {
    range(std::string("Localize_Contentsinfo_") + topic + "_", 1, 4);
  }
  for (const KeyRange& r : kRowRanges) range(r.prefix, r.from, r.to);
  // The reward summary's ad impression: "LogEvent_Encounter_AD_RV_" and the
  // sub name of the gold-multiply video record its opener handed on.
  for (const char* video : {"GoldMulitply_FreePack", "GoldMultiply_Attendance", "GoldMultiply_BattlePass",
                            "GoldMultiply_Quest", "GoldMultiply_Shop_Daily", "GoldMultiply_WinReward"})
    keys.push_back(std::string("LogEvent_Encounter_AD_RV_") + video);
  // The number is b * 10000 + 1, so b = 3 gives Tavrendel_30001.
  for (int b = 1; b <= 5; ++b) keys.push_back("Tavrendel_" + std::to_string(b * 10000 + 1));
  return keys;
}

std::vector<std::string> RequiredContentKeys() {
  std::vector<std::string> keys;
  // The set only answers whether a key was seen; it sorts its contents, so the list order has to
  // be kept in `keys`.
  std::set<std::string, std::less<>> seen;
  auto add = [&](std::string_view key) {
    // emplace reports true only for the first arrival, so a repeated key stays at its first place.
    if (seen.emplace(key).second) keys.emplace_back(key);
  };
  for (std::span<const std::string_view> list : kNamedKeyLists)
    for (std::string_view key : list) add(key);
  for (const std::string& key : BuiltContentKeys()) add(key);
  return keys;
}

}  // namespace qm
