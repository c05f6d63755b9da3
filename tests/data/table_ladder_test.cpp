/*
 * Checks the tables that players climb: arena steps, PvP levels and tiers, reward roads, opponent
 * strength and nicknames. Lookups by trophies or crowns find a step by threshold, opponent
 * strength goes by place in the table, and names are drawn at random from two ranges. Arena and
 * tier rows also gather the keys of other tables that carry their number. Several tests load an
 * empty asset at the end, which replaces the rows and shows that the lookups then return null.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/table_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TableLadderTest = TableTest;

// Collecting stops at the first row with another number, so rows of one arena or tier have to
// stand together in the file. ArenaReward_5 returns to arena 1 after arena 2 and is left out, as
// is PvPReward_3.
TEST_F(TableLadderTest, RewardRoadsTakeTheFirstContiguousRunOnly) {
  Load(TableAsset()
           .Row("ArenaReward_1", "ArenaReward", R"("arena_num": 1)")
           .Row("ArenaReward_2", "ArenaReward", R"("arena_num": 1)")
           .Row("ArenaReward_3", "ArenaReward", R"("arena_num": 2)")
           .Row("ArenaReward_4", "ArenaReward", R"("arena_num": 2)")
           .Row("ArenaReward_5", "ArenaReward", R"("arena_num": 1)")
           .Row("PvPReward_1", "PvPReward", R"("pvp_tier": 2)")
           .Row("PvPReward_2", "PvPReward", R"("pvp_tier": 1)")
           .Row("PvPReward_3", "PvPReward", R"("pvp_tier": 2)"));
  std::vector<std::string> one, two, three, tier2;
  EXPECT_TRUE(TableData::TryTableArenaRewardDataKeyList(1, one));
  EXPECT_TRUE(TableData::TryTableArenaRewardDataKeyList(2, two));
  // Unlike an arena's card list, a reward road with no rows reports false.
  EXPECT_FALSE(TableData::TryTableArenaRewardDataKeyList(3, three));
  EXPECT_TRUE(TableData::TryTablePvPRewardDataKeyList(2, tier2));
  EXPECT_THAT(one, ElementsAre("ArenaReward_1", "ArenaReward_2"));
  EXPECT_THAT(two, ElementsAre("ArenaReward_3", "ArenaReward_4"));
  EXPECT_THAT(three, IsEmpty());
  EXPECT_THAT(tier2, ElementsAre("PvPReward_1"));
}

TEST_F(TableLadderTest, ArenasGatherTheirStepsRewardsCardsAndMonsters) {
  Load(TableAsset()
           .Row("Arena_1", "Arena", R"("arena_num": 1)")
           .Row("Arena_2", "Arena", R"("arena_num": 2)")
           .Row("ArenaLevel_1", "ArenaLevel", R"("arena": 1, "trophy": 0)")
           .Row("ArenaLevel_2", "ArenaLevel", R"("arena": 1, "trophy": 100)")
           .Row("ArenaLevel_3", "ArenaLevel", R"("arena": 2, "trophy": 300)")
           .Row("ArenaLevel_4", "ArenaLevel", R"("arena": 1, "trophy": 200)")
           .Row("ArenaReward_1", "ArenaReward", R"("arena_num": 2)")
           .Row("Card_1", "Card", R"("gain_arena": 2, "grade_type": "Normal")")
           .Row("Card_2", "Card", R"("gain_arena": 2, "grade_type": "Unique")")
           .Row("Monster_1", "Monster", R"("apper_arena": 1)"));
  const TableArenaData* first = TableData::GetTableArenaData("Arena_1");
  // ArenaLevel_4 is included although a step of arena 2 stands before it. Steps are gathered from
  // the whole table, not from one contiguous run as rewards are.
  EXPECT_THAT(first->arena_level_key_list, ElementsAre("ArenaLevel_1", "ArenaLevel_2", "ArenaLevel_4"));
  EXPECT_THAT(first->monster_key_list, ElementsAre("Monster_1"));
  EXPECT_THAT(first->arena_reward_key_list, IsEmpty());
  const TableArenaData* second = TableData::GetTableArenaData("Arena_2");
  EXPECT_THAT(second->unlock_card_key_list, ElementsAre("Card_2", "Card_1"));
  EXPECT_THAT(second->arena_reward_key_list, ElementsAre("ArenaReward_1"));

  struct Case {
    int trophy;
    const char* step;  // nullptr: none
  };
  // The step is the last one whose trophy count has been reached, and reaching it exactly is
  // enough: 200 gives ArenaLevel_4 and 150 stays at the step of 100. A count below the first step
  // has none, and one above the last keeps the last.
  const Case cases[] = {
      {150, "ArenaLevel_2"}, {200, "ArenaLevel_4"}, {0, "ArenaLevel_1"}, {-1, nullptr}, {9999, "ArenaLevel_4"}};
  for (const Case& c : cases) {
    const TableArenaLevelData* step = TableData::GetTableArenaLevelData(*first, c.trophy);
    if (!c.step) {
      EXPECT_EQ(step, nullptr) << c.trophy;
    } else {
      // An assertion that ends the test is needed here, because the next line reads through the
      // pointer.
      ASSERT_NE(step, nullptr) << c.trophy;
      EXPECT_EQ(step->Key, c.step) << c.trophy;
    }
  }
}

TEST_F(TableLadderTest, ACrownCountBelongsToTheLevelBeforeTheFirstItReaches) {
  Load(TableAsset()
           .Row("PvPTier_1", "PvPTier", R"("tire_num": 1)")
           .Row("PvPLevel_10000", "PvPLevel", R"("pvp_trophy": 0, "pvp_tier": 1)")
           .Row("PvPLevel_10001", "PvPLevel", R"("pvp_trophy": 100, "pvp_tier": 1)")
           .Row("PvPLevel_10002", "PvPLevel", R"("pvp_trophy": 200, "pvp_tier": 2)")
           .Row("PvPReward_1", "PvPReward", R"("pvp_tier": 1)"));
  struct Case {
    int crowns;
    const char* level;
  };
  // Unlike arena steps, an exact count does not yet enter a level. For 200 the first level with at
  // least that many is PvPLevel_10002, so the one before it is returned; 150 gives the same.
  // Counts of 0 and below have no earlier level and stay at the first, while 999 passes every
  // level and gets the last.
  const Case cases[] = {{150, "PvPLevel_10001"}, {100, "PvPLevel_10000"}, {0, "PvPLevel_10000"},
                        {-5, "PvPLevel_10000"},  {999, "PvPLevel_10002"}, {200, "PvPLevel_10001"}};
  for (const Case& c : cases) EXPECT_EQ(TableData::GetTablePvPLevelData(c.crowns)->Key, c.level) << c.crowns;
  const TablePvPTierData* tier = TableData::GetTablePvPTierData("PvPTier_1");
  // The tier's tire_num is matched against the pvp_tier of levels and rewards, so the level of
  // tier 2 is not listed.
  EXPECT_THAT(tier->arena_level_key_list, ElementsAre("PvPLevel_10000", "PvPLevel_10001"));
  EXPECT_THAT(tier->pvp_reward_key_list, ElementsAre("PvPReward_1"));

  // Another load drops the built tables, so the tier pointer taken above is not used from here on.
  Load(TableAsset());
  EXPECT_EQ(TableData::GetTablePvPLevelData(0), nullptr);
}

TEST_F(TableLadderTest, OpponentStrengthIsTakenByPlaceAndBoundedToTheTable) {
  // The level columns run 5, 1, 2 so that a lookup by column would give different rows than one by
  // place.
  Load(TableAsset()
           .Row("PvPEnemy_10001", "PvPEnemyLevel", R"("level": 5)")
           .Row("PvPEnemy_10002", "PvPEnemyLevel", R"("level": 1)")
           .Row("PvPEnemy_10003", "PvPEnemyLevel", R"("level": 2)"));
  struct Case {
    int level;
    const char* row;
  };
  // Places count from 1. Anything below is raised to the first row and anything above lowered to
  // the last, as 4 gives the third of three rows.
  const Case cases[] = {{1, "PvPEnemy_10001"}, {2, "PvPEnemy_10002"}, {3, "PvPEnemy_10003"},
                        {4, "PvPEnemy_10003"}, {0, "PvPEnemy_10001"}, {-7, "PvPEnemy_10001"}};
  for (const Case& c : cases) EXPECT_EQ(TableData::GetTablePvPEnemyLevelData(c.level)->Key, c.row) << c.level;
  Load(TableAsset());
  EXPECT_EQ(TableData::GetTablePvPEnemyLevelData(1), nullptr);
}

TableAsset NickNames(int count) {
  TableAsset asset;
  for (int i = 1; i <= count; ++i) {
    asset.Row("NickName_" + std::to_string(i), "NickName", R"("nick_name": "n)" + std::to_string(i) + "\"");
  }
  return asset;
}

// Reads the number at the end of a key, as NickName_101 gives 101. The row must not be null.
int Number(const TableNickNameData* row) { return std::stoi(row->Key.substr(row->Key.find('_') + 1)); }

TEST_F(TableLadderTest, PlayersDrawFromTheFirstHundredNamesAndOpponentsFromTheRest) {
  Load(NickNames(150));
  std::set<int> user, enemy;
  // With 100 names drawn evenly, 2000 draws leave some name out about twice in ten million runs,
  // so the exact checks below are stable in practice.
  for (int i = 0; i < 2000; ++i) {
    user.insert(Number(TableData::GetTableNickNameUserRandomData()));
    enemy.insert(Number(TableData::GetTableNickNameEnemyRandomData()));
  }
  EXPECT_EQ(*user.begin(), 1);
  EXPECT_EQ(*user.rbegin(), 100);
  // Together with the bounds 1 and 100, a size of 100 means that every player name came up.
  EXPECT_EQ(user.size(), 100u);
  EXPECT_EQ(*enemy.begin(), 101);
  EXPECT_EQ(*enemy.rbegin(), 150);
}

TEST_F(TableLadderTest, WithoutOpponentNamesOpponentsBorrowThePlayersNames) {
  Load(NickNames(3));
  // Three names do not fill the players' range, so nothing is left for opponents and they draw
  // from the same three.
  for (int i = 0; i < 50; ++i) EXPECT_LE(Number(TableData::GetTableNickNameEnemyRandomData()), 3);
  Load(TableAsset());
  EXPECT_EQ(TableData::GetTableNickNameUserRandomData(), nullptr);
  EXPECT_EQ(TableData::GetTableNickNameEnemyRandomData(), nullptr);
}

}  // namespace
}  // namespace qm::testing
