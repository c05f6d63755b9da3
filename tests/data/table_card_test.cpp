/*
 * Checks card levels, the unlock list of an arena, and the links from a card to its character,
 * stat and stat increase rows. Level rows are searched by column value, and the unlock list is
 * filtered by arena and then ordered by grade. The last test follows a card's keys into other
 * tables and checks that the sling type found on the character ends up among the card's stat
 * values, with the cases where a linked row is absent.
 */
#include <gtest/gtest.h>

#include "data/table_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

using TableCardTest = TableTest;

// Builds one row per entry, with levels counted from 1 to match the key numbers. Each entry is the
// rare card cost of its level, and 0 stands for a level that costs no cards. The normal cost stays
// at 2, so the Normal grade has a cost from the first row on.
TableAsset CardLevels(const std::vector<int>& rareCosts) {
  TableAsset asset;
  for (size_t i = 0; i < rareCosts.size(); ++i) {
    asset.Row("CardLevel_" + std::to_string(i + 1), "CardLevel",
              R"("level": )" + std::to_string(i + 1) + R"(, "cost_card_normal": 2, "cost_card_rare": )" +
                  std::to_string(rareCosts[i]));
  }
  return asset;
}

TEST_F(TableCardTest, AGradeStartsAtTheLevelsBeforeItsFirstCardCost) {
  Load(CardLevels({0, 0, 5, 8}));
  // The result counts the rows before the first positive cost. Rare costs 0, 0, 5, 8 give 2, while
  // Normal costs 2 in the first row and gives 0.
  EXPECT_EQ(TableData::GetTableCardLevelDataWithFirstLevel(eGradeType::Rare), 2);
  EXPECT_EQ(TableData::GetTableCardLevelDataWithFirstLevel(eGradeType::Normal), 0);
  // No positive cost, or a grade outside Normal to Legend: every row.
  EXPECT_EQ(TableData::GetTableCardLevelDataWithFirstLevel(eGradeType::Legend), 4);
  EXPECT_EQ(TableData::GetTableCardLevelDataWithFirstLevel(eGradeType::None), 4);
  const TableCardLevelData* level3 = TableData::GetTableCardLevelData(3);
  EXPECT_EQ(level3->CostOf(eGradeType::Rare).cards, 5);
  // A grade outside the known range reads as a zero cost instead of failing.
  EXPECT_EQ(level3->CostOf(eGradeType(9)).cards, 0);
}

// Levels need not be unique or agree with the key numbers. Both rows say 7, so the lookup has to
// go by the column and stop at the first match, and a level no row has gives null.
TEST_F(TableCardTest, ALevelLookupTakesTheFirstRowOfThatLevel) {
  Load(TableAsset()
           .Row("CardLevel_1", "CardLevel", R"("level": 7, "cost_gold_normal": 10)")
           .Row("CardLevel_2", "CardLevel", R"("level": 7, "cost_gold_normal": 20)"));
  EXPECT_EQ(TableData::GetTableCardLevelData(7)->Key, "CardLevel_1");
  EXPECT_EQ(TableData::GetTableCardLevelData(8), nullptr);
}

TEST_F(TableCardTest, AnArenasUnlockedCardsComeHighestGradeFirst) {
  // The file order is Normal, Legend, Rare for arena 3, so neither file order nor key order would
  // give the expected list. Card_X belongs to arena 2 and must be filtered out.
  Load(TableAsset()
           .Row("Card_N", "Card", R"("gain_arena": 3, "grade_type": "Normal")")
           .Row("Card_X", "Card", R"("gain_arena": 2, "grade_type": "Legend")")
           .Row("Card_L", "Card", R"("gain_arena": 3, "grade_type": "Legend")")
           .Row("Card_R", "Card", R"("gain_arena": 3, "grade_type": "Rare")"));
  std::vector<std::string> keys;
  EXPECT_TRUE(TableData::TryTableCardDataKeyList(3, keys));
  EXPECT_THAT(keys, ElementsAre("Card_L", "Card_R", "Card_N"));
  std::vector<std::string> none;
  // An arena that unlocks nothing still returns true with an empty list, so callers have to look
  // at the list and not at the result.
  EXPECT_TRUE(TableData::TryTableCardDataKeyList(9, none));
  EXPECT_TRUE(none.empty());
}

TEST_F(TableCardTest, CharacterCardsCarryTheirSlingTypeIntoTheirStatRow) {
  // Card_1 has all its links. Card_2 is a skill, Card_3 has no stat row, and Card_4 names a
  // character that does not exist. Card_2 and Card_4 share Stat_2, which lets one check at the end
  // cover both.
  Load(TableAsset()
           .Row("Stat_1", "Stat", R"("Hp": 50)")
           .Row("Stat_2", "Stat", R"("Hp": 70)")
           .Row("StatIncrease_1", "StatIncrease", R"("type1": "Hp", "value1_init": 5, "value1_multiple": 1.5)")
           .Row("Character_1", "Character", R"("sling_type": "Penetrate", "attack_motion_type": "jump")")
           .Row("Skill_1", "Skill", R"("action_key": "Action_1")")
           .Row("Card_1", "Card",
                R"("card_type": "character", "card_key": "Character_1", "stat_key": "Stat_1",)"
                R"( "stat_increase_key": "StatIncrease_1", "grade_type": "Rare", "deck_type": "Long",)"
                R"( "role_type": "Support")")
           .Row("Card_2", "Card", R"("card_type": "Skill", "card_key": "Skill_1", "stat_key": "Stat_2")")
           .Row("Card_3", "Card", R"("card_type": "Character", "card_key": "Character_1")")
           .Row("Card_4", "Card", R"("card_type": "Character", "card_key": "Character_9", "stat_key": "Stat_2")"));
  const TableCardData* unit = TableData::GetTableCardData("Card_1");
  EXPECT_EQ(unit->card_type, eCardType::Character);
  EXPECT_EQ(unit->grade_type, eGradeType::Rare);
  EXPECT_EQ(unit->deck_type, eCardDeckType::Long);
  EXPECT_EQ(unit->role_type, eRoleType::Support);
  EXPECT_EQ(unit->sling_type, eSlingType::Penetrate);
  // Stat values are floats, so the sling type is stored as its enum number converted to float.
  EXPECT_EQ(unit->GetValue(eStatType::SlingType), float(eSlingType::Penetrate));
  EXPECT_EQ(unit->GetValue(eStatType::Hp), 50);
  // The increase row names its stat in type1, and the matching value1 columns supply the added 5
  // and the rate 1.5.
  EXPECT_TRUE(unit->HasIncreaseValue(eStatType::Hp));
  EXPECT_EQ(unit->GetIncreaseValue(eStatType::Hp), 5);
  EXPECT_EQ(unit->GetIncreaseValueRate(eStatType::Hp), 1.5f);
  EXPECT_EQ(TableData::GetTableCharacterData("Character_1")->attack_motion_type, eAttackMotionType::Jump);

  const TableCardData* skill = TableData::GetTableCardData("Card_2");
  EXPECT_EQ(skill->sling_type, eSlingType::None);
  EXPECT_FALSE(skill->HasValue(eStatType::SlingType));

  // A character card without a Stat row still takes its sling type; its
  // readers give 0 rather than failing.
  const TableCardData* statless = TableData::GetTableCardData("Card_3");
  EXPECT_EQ(statless->TableStatData, nullptr);
  EXPECT_EQ(statless->sling_type, eSlingType::Penetrate);
  EXPECT_EQ(statless->GetValue(eStatType::Hp), 0);
  EXPECT_FALSE(statless->HasIncreaseValue(eStatType::Hp));
  // Without its Character row nothing is written.
  EXPECT_EQ(TableData::GetTableCardData("Card_4")->sling_type, eSlingType::None);
  // Looks at the shared stat row itself, after the card lookups above have built the card table.
  // Before that, the check would pass without proving anything.
  EXPECT_FALSE(TableData::GetTableStatData("Stat_2")->HasValue(eStatType::SlingType));
}

}  // namespace
}  // namespace qm::testing
