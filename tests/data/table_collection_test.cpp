/*
 * Checks monsters, skins, runes and buffs: how text columns become enums, how a monster reads
 * values through its stat row, and how rows are found by arena or level. Each test puts all its
 * tables into one asset, loads it once, and then queries by key or by number. Repeated levels and
 * rows without links are included on purpose to fix what the lookups return for them.
 */
#include <gtest/gtest.h>

#include "data/table_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

using TableCollectionTest = TableTest;

TEST_F(TableCollectionTest, MonstersLinkTheirStatsAndListByArenaInTableOrder) {
  Load(TableAsset()
           .Row("Stat_1", "Stat", R"("Hp": 30)")
           .Row("Monster_3", "Monster", R"("apper_arena": 2, "stat_key": "Stat_1", "monster_type": "Rush")")
           .Row("Monster_2", "Monster", R"("apper_arena": 1, "attack_type": "Range")")
           .Row("Monster_1", "Monster", R"("apper_arena": 2, "special_apply_type": "Hit")"));
  std::vector<std::string> keys;
  EXPECT_TRUE(TableData::TryTableMonsterDataKeyList(2, keys));
  // Monster_3 comes before Monster_1 because the list keeps the order of the file and does not
  // sort keys.
  EXPECT_THAT(keys, ElementsAre("Monster_3", "Monster_1"));
  const TableMonsterData* rush = TableData::GetTableMonsterData("Monster_3");
  EXPECT_EQ(rush->monster_type, eMonsterType::Rush);
  EXPECT_EQ(rush->GetValue(eStatType::Hp), 30);
  // Monster_2 names no stat row, and its values read as 0 instead of failing.
  EXPECT_EQ(TableData::GetTableMonsterData("Monster_2")->GetValue(eStatType::Hp), 0);
  EXPECT_EQ(TableData::GetTableMonsterData("Monster_1")->special_apply_type, eArenaSpecialApplyType::Hit);
}

TEST_F(TableCollectionTest, CollectionItemsParseTheirKindsAndLevels) {
  TableAsset asset;
  // Thirty rows make level 30 the last one, so the lookup of 31 below tests the first level past
  // the end.
  for (int level = 1; level <= 30; ++level) {
    asset.Row("RuneLevel_" + std::to_string(level), "RuneLevel", R"("level": )" + std::to_string(level));
  }
  asset.Row("SkinLevel_1", "SkinLevel", R"("level": 2)")
      .Row("SkinLevel_2", "SkinLevel", R"("level": 2, "cost_gold": 9)")
      .Row("Skin_1", "Skin", R"("price_type": "")")
      .Row("Skin_2", "Skin", R"("price_type": "None")")
      .Row("Skin_3", "Skin", R"("price_type": "Gem", "stat_bonus_type": "Hp")")
      .Row("Rune_UserHP", "Rune", R"("grade_type": "Unique", "effect_bone": "Head")")
      .Row("Buff_101006", "Buff", R"("stat_bonus_type": "Hp")");
  Load(asset);
  // The limited flag is derived from the price type, as no column writes it. Empty text and the
  // literal None both count as having no price, while Gem makes the skin an ordinary one.
  EXPECT_TRUE(TableData::GetTableSkinData("Skin_1")->is_limited_edition);
  EXPECT_TRUE(TableData::GetTableSkinData("Skin_2")->is_limited_edition);
  EXPECT_FALSE(TableData::GetTableSkinData("Skin_3")->is_limited_edition);
  EXPECT_EQ(TableData::GetTableSkinData("Skin_3")->stat_bonus_type, eStatType::Hp);
  EXPECT_EQ(TableData::GetTableRuneLevelData(30)->Key, "RuneLevel_30");
  EXPECT_EQ(TableData::GetTableRuneLevelData(31), nullptr);
  // Both skin levels say 2, so the first row in the file wins, whatever number its key carries.
  EXPECT_EQ(TableData::GetTableSkinLevelData(2)->Key, "SkinLevel_1");
  EXPECT_EQ(TableData::GetTableRuneData("Rune_UserHP")->effect_bone, eActorPointType::Head);
  EXPECT_EQ(TableData::GetTableRuneData("Rune_UserHP")->grade_type, eGradeType::Unique);
  EXPECT_EQ(TableData::GetTableBuffData("Buff_101006")->stat_bonus_type, eStatType::Hp);
}

}  // namespace
}  // namespace qm::testing
