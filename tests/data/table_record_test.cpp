/*
 * Loads small rows of JSON through the fixture and reads them back by key, to pin how a column's
 * text becomes a bool, number, string, list, colour, vector or enum. A value of the wrong kind
 * leaves its default without an error at read time, while tables().Check() reports it as text.
 * Load has to run before the getters, which read whatever it filled in. The last test needs no
 * table and feeds texts straight to the enum parsers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/table_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

using TableRecordTest = TableTest;

TEST_F(TableRecordTest, MissingOrUnreadableColumnsReadAsTheirDefaults) {
  // Card_1 gives a bool as text, an int with a fraction, a number as text and a string as a
  // number, and none of the four is coerced. Card_2 holds the matching valid forms, and Card_5 has
  // no columns at all.
  Load(TableAsset()
           .Row("Card_1", "Card", R"("is_default_deck": "yes", "cost": 2.5, "reward_probability": "1", "name": 7)")
           .Row("Card_2", "Card", R"("is_default_deck": true, "cost": 4.0, "reward_probability": 3, "name": "Hero")")
           .Row("Card_3", "Card", R"("cost": 3000000000, "skin_key_list": ["Skin_1", 2])")
           .Row("Card_4", "Card", R"("skin_key_list": [])")
           .Row("Card_5", "Card"));
  const TableCardData* bad = TableData::GetTableCardData("Card_1");
  EXPECT_FALSE(bad->is_default_deck);
  EXPECT_EQ(bad->cost, 0);
  EXPECT_EQ(bad->reward_probability, 0);
  EXPECT_EQ(bad->CardRecord::name, "");

  const TableCardData* good = TableData::GetTableCardData("Card_2");
  EXPECT_TRUE(good->is_default_deck);
  EXPECT_EQ(good->cost, 4);  // a whole number written as a fraction is still an int
  EXPECT_EQ(good->reward_probability, 3);
  EXPECT_EQ(good->name, "Hero");

  // 3000000000 is above 2147483647, the largest 32-bit int, so the column falls back to 0 instead
  // of wrapping to a negative cost.
  EXPECT_EQ(TableData::GetTableCardData("Card_3")->cost, 0);
  // A list converts only as a whole; missing is no list, [] an empty one.
  EXPECT_FALSE(TableData::GetTableCardData("Card_3")->skin_key_list.has_value());
  // Stops the test here if the list is absent, because the next line dereferences it.
  ASSERT_TRUE(TableData::GetTableCardData("Card_4")->skin_key_list.has_value());
  EXPECT_TRUE(TableData::GetTableCardData("Card_4")->skin_key_list->empty());
  EXPECT_FALSE(TableData::GetTableCardData("Card_5")->skin_key_list.has_value());
  EXPECT_EQ(TableData::GetTableCardData("Card_5")->cost, 0);
}

TEST_F(TableRecordTest, ColoursAndVectorsReadTheirComponents) {
  // An object starts from zeros, alpha included, so {"r": 1} reads as {1, 0, 0, 0}. Color::Black()
  // appears only when the whole column is absent or is no object. Vectors follow the same split,
  // and an array such as [1, 2] does not count as a vector.
  Load(TableAsset()
           .Row("Abnormal_1", "Abnormal", R"("effect_color": {"r": 1})")
           .Row("Abnormal_2", "Abnormal")
           .Row("Abnormal_3", "Abnormal", R"("effect_color": "red")")
           .Row("Abnormal_4", "Abnormal", R"("effect_color": {"r": 0.5, "g": 0.25, "b": 1, "a": 0.75})")
           .Row("Tutorial_1", "Tutorial", R"("focus_size": {"x": 3}, "focus_position": {"x": -1.5, "y": 2})")
           .Row("Tutorial_2", "Tutorial", R"("focus_size": "wide", "focus_position": [1, 2])")
           .Row("Shop_1", "Shop", R"("package_color_list": [{"g": 1}, {"r": 1, "a": 1}])"));
  auto color = [](const char* key) { return TableData::GetTableAbnormalData(key)->effect_color; };
  EXPECT_EQ(color("Abnormal_1"), (Color{1, 0, 0, 0}));
  EXPECT_EQ(color("Abnormal_2"), Color::Black());
  EXPECT_EQ(color("Abnormal_3"), Color::Black());
  EXPECT_EQ(color("Abnormal_4"), (Color{0.5f, 0.25f, 1, 0.75f}));
  const TableTutorialData* tutorial = TableData::GetTableTutorialData("Tutorial_1");
  EXPECT_EQ(tutorial->focus_size, (Vector2{3, 0}));
  EXPECT_EQ(tutorial->focus_position, (Vector2{-1.5f, 2}));
  EXPECT_EQ(TableData::GetTableTutorialData("Tutorial_2")->focus_size, Vector2::Zero());
  EXPECT_EQ(TableData::GetTableTutorialData("Tutorial_2")->focus_position, Vector2::Zero());
  const TableShopData* shop = TableData::GetTableShopData("Shop_1");
  ASSERT_TRUE(shop->package_color_list.has_value());
  // Colours inside a list fill their missing components with 0 as well, so {"g": 1} has alpha 0.
  EXPECT_THAT(*shop->package_color_list, ElementsAre(Color{0, 1, 0, 0}, Color{1, 0, 0, 1}));
}

TEST_F(TableRecordTest, NumberListsTakeIntegersAndNumbersOnly) {
  // An int list takes 2.0 as 2, but 2.5 drops the whole list, not just that element. The text "2"
  // does the same to a float list, and a bare 3 or an object is no list.
  Load(TableAsset().Row("PvPEnemy_1", "PvPEnemyLevel",
                        R"("deck_min_level_list": [1, 2.0, 3], "deck_max_level_list": [1, 2.5],)"
                        R"( "deck_probability_list": [0.5, 1], "difficulty_angle_range": [1, "2"])")
           .Row("PvPEnemy_2", "PvPEnemyLevel", R"("deck_min_level_list": 3, "deck_probability_list": {})"));
  // The numeric argument finds the row by the number at the end of its key, so 1 reads PvPEnemy_1.
  const TablePvPEnemyLevelData* row = TableData::GetTablePvPEnemyLevelData(1);
  EXPECT_THAT(*row->deck_min_level_list, ElementsAre(1, 2, 3));
  EXPECT_FALSE(row->deck_max_level_list.has_value());
  EXPECT_THAT(*row->deck_probability_list, ElementsAre(0.5f, 1.f));
  EXPECT_FALSE(row->difficulty_angle_range.has_value());
  const TablePvPEnemyLevelData* flat = TableData::GetTablePvPEnemyLevelData(2);
  EXPECT_FALSE(flat->deck_min_level_list.has_value());
  EXPECT_FALSE(flat->deck_probability_list.has_value());
}

TEST_F(TableRecordTest, TheCheckReportsEveryColumnProblemOfEveryRow) {
  // Raw takes the whole row text, so these rows can double a member, leave out _tblSchema or be no
  // object at all. In Sound_1 the spellings "categori" and "volum" are the real column names: the
  // check reports neither, and correcting them here would add problems to the result.
  Load(TableAsset()
           .Raw("LogParameter_1", R"({"_tblSchema": "LogParameter", "name": "a", "name": "b", "nmae": "c"})")
           .Row("LogParameter_2", "LogParameter")
           .Row("LogParameter_3", "LogParameter", R"("name": ["x"])")
           .Row("Sound_1", "Sound",
                R"("table": 1, "categori": 1, "index": 1, "volum": 1, "play_type": "BMG", "clip": "ui_click")")
           .Row("Gift_1", "Gift",
                R"("reward_probability_list": [1], "reward_type_list": ["Gold", "Golds"], "reward_key_list": [""])")
           .Row("Abnormal_1", "Abnormal", R"("effect_color": {"r": "1", "alpha": 1})")
           .Row("Nothing_1", "Nothing")
           .Raw("Loose_1", R"({"value": 1})")
           .Raw("Flat_1", "3"));
  TableReport report = tables().Check();
  std::vector<std::string> lines;
  for (const TableProblem& p : report.problems) {
    // Abnormal_1 sets effect_color alone, so the check also lists its other columns as missing.
    // Searching backwards from position 0 can match only at the start of the key, which makes this
    // a prefix test.
    if (p.key.rfind("Abnormal_", 0) == 0 && p.message == "missing") continue;  // its other columns
    lines.push_back(p.ToString());
  }
  // The order of the problems is free, but the set must match exactly, so an extra report fails
  // the test as much as a lost one. A row can give several lines: Abnormal_1 has one for the text
  // in 'r' and one for the unknown 'alpha'.
  EXPECT_THAT(lines, UnorderedElementsAre(
                         "Nothing_1._tblSchema: unknown schema 'Nothing'", "Loose_1._tblSchema: missing schema name",
                         "Flat_1: row is no object", "LogParameter_1.name: written twice",
                         "LogParameter_1.nmae: no such column in LogParameter", "LogParameter_2.name: missing",
                         "LogParameter_3.name: expected a string, found array",
                         "Sound_1.play_type: 'BMG' is no member of eSoundPlayType",
                         "Gift_1.reward_type_list: 'Golds' is no member of eRewardType",
                         "Abnormal_1.effect_color: component 'r': expected a number, found string",
                         "Abnormal_1.effect_color: 'alpha' is no component"));
  // The first of a doubled member is the one read.
  EXPECT_EQ(TableData::GetTableLogParameterData("LogParameter_1")->name, "a");
}

TEST(TableEnumTest, ColumnTextsParseByTheColumnRule) {
  struct Case {
    const char* text;
    int value;
    bool member;  // what the content check accepts
  };
  // Case and surrounding spaces are ignored. Plain numbers read as their value, yet the content
  // check refuses them. A comma list combines its members into one value, here 7, while a trailing
  // comma spoils the whole text. Both "" and "Castel" read as 0, but only the empty text is
  // accepted.
  const Case cases[] = {
      {"Castle", 1, true}, {"castle", 1, true}, {"  CASTLE ", 1, true}, {"", 0, true},    {"Castel", 0, false},
      {"3", 3, false},     {"-2", -2, false},   {"+4", 4, false},       {"3x", 0, false}, {"Skin, GemMine", 7, true},
      {"Skin,", 0, false},
  };
  for (const Case& c : cases) {
    // The lenient parser returns a number for whatever text it gets, so an unknown name looks like
    // a real 0; the optional on the next line is what tells them apart.
    EXPECT_EQ(ParseEnumValue(EnumTableOf<eTavrendelType>(), c.text), c.value) << c.text;
    EXPECT_EQ(ParseEnumMemberValue(EnumTableOf<eTavrendelType>(), c.text).has_value(), c.member) << c.text;
  }
  EXPECT_EQ(ParseEnum<eTutorialType>("Battle, CardUpgrade"), eTutorialType(3));
  EXPECT_EQ(EnumName(eStatType::Invincible), "Invincible");
  // A value that matches no member has an empty name.
  EXPECT_EQ(EnumName(eRewardType(999)), "");
}

}  // namespace
}  // namespace qm::testing
