// The town's five buildings and their level rows for the data test fixtures.
// Each fixture lists the levels it needs with the values and conditions its
// tests read; keys, value types, prices and build minutes are the same in
// every fixture, so they are written here once.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "table_fixture.h"

namespace qm::testing {

struct TownLevel {
  std::string type;  // "Castle", "Artifact", "Skin", "GemMine" or "TrophyShop"
  int level = 1;
  std::vector<double> values{};  // one per value type of the building, in its order
  std::vector<std::pair<std::string, int>> conditions{};  // condition type and value
};

// The Tavrendel rows of the five buildings, then a TavrendelLevel row per
// entry of `levels`, in their order.
inline void AddTownRows(TableAsset& asset, const std::vector<TownLevel>& levels) {
  struct Building {
    const char* type;
    int digit;  // of the row keys
    std::vector<std::string> valueTypes;
    std::vector<std::pair<int, int>> priceAndMinutes;  // by level from 1
  };
  const Building buildings[] = {
      {"Castle", 1, {"GoldMinutePerAmount", "GoldMaxMinute"}, {{100, 1}, {200, 10}, {300, 30}}},
      {"Artifact", 2, {"ArtifactMaxLevel"}, {{150, 5}, {250, 15}}},
      {"Skin", 3, {"SkinMaxLevel"}, {{150, 5}, {250, 15}}},
      {"GemMine", 4, {"GemHourPerAmount", "GemMaxHour"}, {{500, 60}}},
      {"TrophyShop", 5, {"BuffMaxLevel"}, {{300, 20}, {600, 40}}},
  };
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  auto number = [](double v) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
  };
  auto list = [](const auto& items, auto write) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + write(items[i]);
    return out + "]";
  };

  for (const Building& b : buildings)
    asset.Row("Tavrendel_" + std::to_string(b.digit) + "0001", "Tavrendel", "\"tavrendel_type\": " + quoted(b.type));
  for (const TownLevel& l : levels) {
    const Building* b = nullptr;
    for (const Building& candidate : buildings)
      if (l.type == candidate.type) b = &candidate;
    if (!b || l.level < 1 || size_t(l.level) > b->priceAndMinutes.size() || l.values.size() != b->valueTypes.size()) {
      ADD_FAILURE() << "no town level row for " << l.type << " level " << l.level << " with " << l.values.size()
                    << " values";
      continue;
    }
    const auto [price, minutes] = b->priceAndMinutes[size_t(l.level - 1)];
    std::string columns = "\"tavrendel_type\": " + quoted(b->type) + ", \"level\": " + std::to_string(l.level) +
                          ", \"level_up_price\": " + std::to_string(price) +
                          ", \"level_up_minute\": " + std::to_string(minutes) +
                          ", \"value_type_list\": " + list(b->valueTypes, quoted) +
                          ", \"value_list\": " + list(l.values, number);
    if (!l.conditions.empty()) {
      columns += ", \"condition_type_list\": " + list(l.conditions, [&](const auto& c) { return quoted(c.first); });
      columns += ", \"condition_value_list\": " +
                 list(l.conditions, [](const auto& c) { return std::to_string(c.second); });
    }
    asset.Row("TavrendelLevel_" + std::to_string(b->digit) + "0" + std::to_string(l.level), "TavrendelLevel", columns);
  }
}

}  // namespace qm::testing
