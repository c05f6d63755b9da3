#include "data/content_keys.h"

#include <functional>
#include <set>
#include <span>

namespace qm {

std::vector<std::string> BuiltContentKeys() {
  std::vector<std::string> keys;
  auto add = [&keys](const std::string& prefix, std::initializer_list<int> numbers) {
    for (int n : numbers) keys.push_back(prefix + std::to_string(n));
  };
  auto range = [&keys](const std::string& prefix, int from, int to) {
    for (int n = from; n <= to; ++n) keys.push_back(prefix + std::to_string(n));
  };
  add("Localize_ShopMenu_", {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13});
  add("Localize_RewardIName_", {1, 2, 3, 6, 7, 8, 9, 10});
  range("Localize_RewardIName_", 21, 24);
  range("Localize_RewardIName_", 51, 56);
  range("Localize_ShopProductName_", 6001, 6003);
  range("Localize_ShopProductName_", 20001, 20004);
  range("Localize_GradeName_", 1, 4);
  range("Localize_CharacterRoleName_", 1, 4);
  range("Localize_SlingType_", 1, 4);
  range("Localize_CardTypeName_", 1, 2);
  range("Localize_Tavrendel_Condition_", 1, 5);
  range("Localize_TimeSpan_", 1, 5);
  for (const char* topic : {"LevelQuest", "BattlePass", "DailyQuest", "ArenaTrophy", "PvP", "PvPTitle", "PvPBattlePass",
                            "PvPTierTrophy", "KingCastle", "Artifact", "SkinShop", "GemMine", "TrophyShop"}) {
    range(std::string("Localize_Contentsinfo_") + topic + "_", 1, 4);
  }
  range("RewardBox_", 10001, 10006);
  range("RewardBox_", 20001, 20004);
  range("RewardBox_", 110001, 110003);
  range("RewardBox_", 210001, 210004);
  range("RewardBox_", 220001, 220004);
  range("Tutorial_", 1000001, 1000008);
  range("Gift_QuestDaily_", 1, 3);
  for (int b = 1; b <= 5; ++b) keys.push_back("Tavrendel_" + std::to_string(b * 10000 + 1));
  return keys;
}

std::vector<std::string> RequiredContentKeys() {
  std::vector<std::string> keys;
  std::set<std::string, std::less<>> seen;
  auto add = [&](std::string_view key) {
    if (seen.emplace(key).second) keys.emplace_back(key);
  };
  for (std::span<const std::string_view> list :
       {std::span<const std::string_view>(kNamedTextKeys), std::span<const std::string_view>(kNamedSoundKeys),
        std::span<const std::string_view>(kNamedTuningKeys), std::span<const std::string_view>(kNamedLogEventKeys),
        std::span<const std::string_view>(kNamedLogParameterKeys), std::span<const std::string_view>(kNamedRowKeys),
        std::span<const std::string_view>(kLadderRowKeys)}) {
    for (std::string_view key : list) add(key);
  }
  for (const std::string& key : BuiltContentKeys()) add(key);
  return keys;
}

}  // namespace qm
