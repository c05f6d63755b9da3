/*
 * Checks how the stat columns of three row kinds become lookups by eStatType. Stat rows drop zero
 * columns at load but can be changed afterwards, while growth and view rows read numbered columns
 * in order and stop at the first empty or repeated stat. Each test loads its rows first and then
 * queries them through HasValue, GetValue or TryGetValue.
 */
#include <gtest/gtest.h>

#include "data/table_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

using TableStatTest = TableTest;

TEST_F(TableStatTest, StatRowsHoldOnlyTheirNonZeroColumns) {
  Load(TableAsset().Row("Stat_1", "Stat", R"("Hp": 100, "Atk": 0, "Radius": 0.5, "Invincible": 1)"));
  // SetValue below changes the row itself, so it is fetched through FindMutable.
  TableStatData* stat = tables().TableStatDictionaryGetter().FindMutable("Stat_1");
  EXPECT_TRUE(stat->HasValue(eStatType::Hp));
  EXPECT_EQ(stat->GetValue(eStatType::Hp), 100);
  EXPECT_FALSE(stat->HasValue(eStatType::Atk));
  EXPECT_EQ(stat->GetValue(eStatType::Atk), 0);
  EXPECT_EQ(stat->GetValue(eStatType::Radius), 0.5f);
  EXPECT_TRUE(stat->HasValue(eStatType::Invincible));
  // Hp, Radius and Invincible make 3; the Atk column of 0 was never stored.
  EXPECT_EQ(stat->stat_dict.Count(), 3);

  stat->SetValue(eStatType::SlingType, 2);  // no column, still settable
  EXPECT_EQ(stat->GetValue(eStatType::SlingType), 2);
  stat->SetValue(eStatType::Atk, 0);  // an absent stat is not added by 0
  EXPECT_FALSE(stat->HasValue(eStatType::Atk));
  stat->SetValue(eStatType::Hp, 0);  // a present one keeps its place at 0
  EXPECT_TRUE(stat->HasValue(eStatType::Hp));
  EXPECT_EQ(stat->GetValue(eStatType::Hp), 0);
  // Max is refused as a stat, so even a nonzero value leaves it absent.
  stat->SetValue(eStatType::Max, 5);
  EXPECT_FALSE(stat->HasValue(eStatType::Max));
}

TEST_F(TableStatTest, GrowthStopsAtTheFirstEmptyOrRepeatedStat) {
  struct Case {
    const char* types;
    std::vector<eStatType> kept;
  };
  // Reading ends at the first gap, so a valid type3 after an empty or repeated type2 is lost, and
  // an empty type1 leaves nothing. The last case shows that "atk" matches whatever its case.
  const Case cases[] = {
      {R"("type1": "Hp", "type2": "", "type3": "Atk")", {eStatType::Hp}},
      {R"("type1": "Hp", "type2": "Hp", "type3": "Atk")", {eStatType::Hp}},
      {R"("type1": "", "type2": "Hp", "type3": "Atk")", {}},
      {R"("type1": "Hp", "type2": "atk", "type3": "MoveSpeed")", {eStatType::Hp, eStatType::Atk, eStatType::MoveSpeed}},
  };
  // Every turn loads a new table with the same key. The checks after the loop read the table of
  // the last case, so that case must stay last and keep its three stats.
  for (const Case& c : cases) {
    Load(TableAsset().Row("StatIncrease_1", "StatIncrease",
                          std::string(c.types) +
                              R"(, "value1_init": 5, "value1_multiple": 1.1, "value2_init": 2,)"
                              R"( "value2_multiple": 1.2, "value3_init": 3, "value3_multiple": 1.3)"));
    const TableStatIncreaseData* row = TableData::GetTableStatIncreaseData("StatIncrease_1");
    EXPECT_EQ(row->GetStatTypeEnumerator(), c.kept) << c.types;
  }
  const TableStatIncreaseData* row = TableData::GetTableStatIncreaseData("StatIncrease_1");
  // Values belong to a stat by column number: Atk is type2 and gets value2_init, 2, and MoveSpeed
  // is type3 and gets value3_multiple, 1.3.
  EXPECT_EQ(row->GetValue(eStatType::Atk), 2);
  EXPECT_EQ(row->GetValueRate(eStatType::MoveSpeed), 1.3f);
  EXPECT_FALSE(row->HasValue(eStatType::Radius));
  EXPECT_EQ(row->GetValue(eStatType::Radius), 0);
}

TEST_F(TableStatTest, ViewEntriesStopAtTheFirstEmptyOrRepeatedStat) {
  Load(TableAsset()
           .Row("StatView_1", "StatView",
                R"("stat_type_1": "Hp", "name_key_1": "Localize_Hp", "stat_expression_1": "TextNumber",)"
                R"( "stat_type_2": "Atk", "stat_expression_2": "Percent", "stat_expression_value_2": 100,)"
                R"( "stat_type_3": "Hp", "stat_type_4": "MoveSpeed")")
           .Row("StatView_2", "StatView",
                R"("stat_type_1": "Hp", "stat_type_2": "Hpp", "stat_type_3": "Sight", "stat_type_4": "")"));
  const TableStatViewData* view = TableData::GetTableStatViewData("StatView_1");
  // The second Hp, in place 3, ends the list, so MoveSpeed in place 4 is not read and two entries
  // remain.
  ASSERT_EQ(view->GetList().size(), 2u);
  std::string name;
  eStatExpressionType expression;
  float value;
  ASSERT_TRUE(view->TryGetValue(eStatType::Atk, name, expression, value));
  EXPECT_EQ(expression, eStatExpressionType::Percent);
  EXPECT_EQ(value, 100);
  ASSERT_TRUE(view->TryGetValue(eStatType::Hp, name, expression, value));
  EXPECT_EQ(name, "Localize_Hp");
  // A failed lookup clears the three outputs; they still held the values of Hp from the call
  // before.
  EXPECT_FALSE(view->TryGetValue(eStatType::Radius, name, expression, value));
  EXPECT_EQ(name, "");
  EXPECT_EQ(expression, eStatExpressionType::None);
  EXPECT_EQ(value, 0);
  // A text that names no stat is kept as None.
  std::vector<eStatType> types;
  // The unknown text "Hpp" does not end the list as an empty one does: Sight after it is still
  // read, and only the empty fourth text stops the reading.
  for (const StatViewEntry& e : TableData::GetTableStatViewData("StatView_2")->GetList()) types.push_back(e.statType);
  EXPECT_THAT(types, ElementsAre(eStatType::Hp, eStatType::None, eStatType::Sight));
}

}  // namespace
}  // namespace qm::testing
