// The start-up's content check on copies of the shipped asset: a missing
// required row is named, a tuning value out of its range is held.
#include "data/content_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/content_keys.h"
#include "data/data.h"
#include "engine/core/engine.h"
#include "engine/record/char_array_record.h"
#include "engine/record/file_io.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

const std::string kContentDir = QM_TEST_CONTENT_DIR;

std::string ShippedAsset() {
  std::ifstream in(kContentDir + "/tbl_data/tbl_data.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The asset without the row of `key` (each row stands on its own line).
std::string Without(const std::string& asset, const std::string& key) {
  const size_t at = asset.find("\n  \"" + key + "\": ");
  if (at == std::string::npos) return asset;
  const size_t end = asset.find('\n', at + 1);
  return asset.substr(0, at) + asset.substr(end);
}

TEST(ContentCheckTest, TheShippedContentIsWholeAndInRange) {
  TableData tables;
  ASSERT_TRUE(tables.LoadText(ShippedAsset()).ok);
  ContentCheckResult result = CheckContent(tables);
  EXPECT_TRUE(result.ok()) << result.Message();
  std::string held;
  for (const std::string& line : result.heldValues) held += line + "\n";
  EXPECT_TRUE(result.heldValues.empty()) << held;
}

TEST(ContentCheckTest, EachRequiredRowRemovedInTurnIsNamed) {
  const std::string asset = ShippedAsset();
  const std::vector<std::string> required = RequiredContentKeys();
  ASSERT_GT(required.size(), 600u);
  for (const std::string& key : required) {
    const std::string broken = Without(asset, key);
    ASSERT_NE(broken.size(), asset.size()) << key << " is no row of the shipped asset";
    TableData tables;
    ASSERT_TRUE(tables.LoadText(broken).ok) << key;
    ContentCheckResult result = CheckContent(tables, required);
    EXPECT_EQ(result.missingKeys, std::vector<std::string>{key});
    EXPECT_NE(result.Message().find(key), std::string::npos) << result.Message();
  }
}

TEST(ContentCheckTest, TuningValuesOutOfTheirRangeAreReportedAndHeld) {
  struct Case {
    const char* key;
    const char* written;
    float held;  // what the game then reads
  };
  // In the order their rows stand in the asset.
  const Case cases[] = {
      {"DefineValue_SOUND_SFX_PLAY_LIMIT", "3e9", 2147483520.f},  // the largest float an int holds
      {"DefineValue_GROWTH_TROPHY_BOOSTER_RATE", "-1.5", 0.f},
      {"DefineValue_STAGE_STAR3_HP_RATE", "-0.1", 0.f},
      {"DefineValue_PVP_TICKET_CHARGING_TIME_SECOND", "-60", 0.f},
      {"DefineValue_PVP_BATTLEPASS_SUB_CHARGING_TIME_RATE", "2", 1.f},
      {"DefineValue_SEASON_TOTAL_DAY", "-1", 0.f},
      {"DefineValue_BM_BATTLE_CLEAR_PROMOTION_OPEN_PROBABILITY", "1.5", 1.f},
  };
  std::string asset = ShippedAsset();
  auto write = [&](const std::string& key, const std::string& value) {
    const std::string row = "\n  \"" + key + "\": {\"_tblSchema\": \"DefineValue\", \"value\": ";
    const size_t at = asset.find(row);
    ASSERT_NE(at, std::string::npos) << key;
    const size_t from = at + row.size();
    asset.replace(from, asset.find('}', from) - from, value);
  };
  for (const Case& c : cases) write(c.key, c.written);
  write("DefineValue_UNIT_ATKSPEED_MIN", "-0.5");
  TableData tables;
  ASSERT_TRUE(tables.LoadText(asset).ok);
  ContentCheckResult result = CheckContent(tables);
  EXPECT_TRUE(result.ok()) << "values out of range do not stop the game";
  ASSERT_EQ(result.heldValues.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].key);
    EXPECT_EQ(result.heldValues[i].rfind(cases[i].key, 0), 0u) << result.heldValues[i];
    EXPECT_EQ(TableData::GetDefineValue(cases[i].key, tables), cases[i].held);
  }
  EXPECT_EQ(TableData::GetDefineInt("DefineValue_SOUND_SFX_PLAY_LIMIT", tables), 2147483520);
  // Stat bounds may be negative, and are left as written.
  EXPECT_EQ(TableData::GetDefineValue("DefineValue_UNIT_ATKSPEED_MIN", tables), -0.5f);
}

// The asset with `from` replaced by `to` in the row of `key`.
std::string Edited(const std::string& asset, const std::string& key, const std::string& from, const std::string& to) {
  const size_t row = asset.find("\n  \"" + key + "\": ");
  const size_t at = row == std::string::npos ? row : asset.find(from, row);
  EXPECT_TRUE(at != std::string::npos && at < asset.find('\n', row + 1)) << key << ": " << from;
  if (at == std::string::npos) return asset;
  return asset.substr(0, at) + to + asset.substr(at + from.size());
}

// Rows the code reaches through a reference of another row, and the costs,
// prices, amounts and counts of rows: each fault is named by row and column
// and stops the start (a battle would run with a hole, a shop sell at a
// negative price).
TEST(ContentCheckTest, DanglingReferencesAndAmountsOutOfRangeAreNamed) {
  const std::string asset = ShippedAsset();
  struct Case {
    const char* name;
    std::string broken;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"a unit's stat row missing", Without(asset, "Stat_1010001"), {"Card_10001.stat_key: Stat_1010001 is no Stat row"}},
      {"a dangling stat_key", Edited(asset, "Card_10002", "\"Stat_1010002\"", "\"Stat_9\""),
       {"Card_10002.stat_key: Stat_9 is no Stat row"}},
      {"a character's attack action", Edited(asset, "Character_10001", "\"Action_1000101\"", "\"Action_9\""),
       {"Character_10001.attack_action_key: Action_9 is no Action row"}},
      // A row of another table is no answer either.
      {"a monster's special action", Edited(asset, "Monster_10040", "\"Action_21004003\"", "\"Skill_10001\""),
       {"Monster_10040.special_action_key: Skill_10001 is no Action row"}},
      {"a card naming no character or skill", Edited(asset, "Card_10001", "\"Character_10001\"", "\"Character_9\""),
       {"Card_10001.card_key: Character_9 is no Character or Skill row"}},
      {"a skin in a card's list", Edited(asset, "Card_10001", "\"Skin_1000102\"", "\"Skin_9\""),
       {"Card_10001.skin_key_list: Skin_9 is no Skin row"}},
      {"a cost of -1000", Edited(asset, "Card_10001", "\"cost\": 2,", "\"cost\": -1000,"), {"Card_10001.cost: -1000 is below 0"}},
      {"a negative amount in a list", Edited(asset, "Attendance_10001", "\"amount_min_list\": [", "\"amount_min_list\": [-5, "),
       {"Attendance_10001.amount_min_list: -5 is below 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableData tables;
    ASSERT_TRUE(tables.LoadText(c.broken).ok);
    ContentCheckResult result = CheckContent(tables);
    EXPECT_EQ(result.badRows, c.named);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.Message().find(c.named[0]), std::string::npos) << result.Message();
  }
}

// The start-up's table step on a content folder lacking a row the profile
// is reconciled against: it stops, naming the row, and the profile is not read.
TEST(ContentCheckTest, TheStartUpStopsBeforeTheProfileOnALadderRowMissing) {
  ScratchFolder content, data;
  std::filesystem::create_directories(content.path() + "/tbl_data");
  std::ofstream(content.path() + "/tbl_data/tbl_data.json", std::ios::binary) << Without(ShippedAsset(), "Arena_3");
  const std::string profile = data.path() + "/key_user.bin";
  const std::string bytes = WriteCharArrayRecord(R"({"version":3,"isInitialize":true,"level":7})");
  std::ofstream(profile, std::ios::binary) << bytes;
  EngineConfig config;
  config.contentDir = content.path();
  Engine engine(config);
  engine.device().persistentDataPath = data.path();
  std::string error;
  EXPECT_FALSE(InitializeContent(error));
  EXPECT_NE(error.find("Arena_3"), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile(profile).data, bytes);
  EXPECT_EQ(data.Files(), std::vector<std::string>{"key_user.bin"});
}

}  // namespace
}  // namespace qm::testing
