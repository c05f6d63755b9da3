// The castle AI in whole PvP battles on the shipped content: seeds whose
// player units once crowded the AI's castle (where its slots could not aim
// at them) now see a launch on every aim the AI can pay for, and an AI left
// alone by the player takes the player's castle and the crowns the loss
// costs, as the defeat popup shows them.
#include <gtest/gtest.h>

#include "battle/flow/rules/game_dungeon_model.h"
#include "battle_road_fixture.h"
#include "data/user_data.h"
#include "foundation/event_name.h"

namespace qm::testing {
namespace {

// Seeds whose AI once refused most of its releases (10 of 12, 19 of 28).
class CastleAISeedTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(CastleAISeedTest, EveryAimTheAICanPayForLaunches) {
  BattleRoad road(GetParam());
  ASSERT_TRUE(road.BootToLobby());
  BattleSetup setup;
  setup.type = eDungeonType::PvP;
  ASSERT_TRUE(road.EnterBattle(setup));
  ASSERT_TRUE(road.RunToResult(180 + 60));
  const BattleOutcome& o = road.outcome;
  EXPECT_GE(o.aiReleases, 5) << "the AI aims all battle long; " << o.gameSeconds << " s, end " << o.endCause;
  EXPECT_EQ(o.aiRefusedWithMana, 0) << "releases " << o.aiReleases << ", launches " << o.aiLaunches;
  EXPECT_EQ(o.aiLaunches, o.aiReleases);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CastleAISeedTest, ::testing::Values(201u, 202u));

TEST(CastleAIRoadTest, AnIdlePlayerLosesThePvPToTheAIAndTheDefeatShowsTheCrownsItCost) {
  BattleRoad road(41);
  ASSERT_TRUE(road.BootToLobby());
  UserData& user = road.game().User();
  user.pvpTrophy = 5;
  BattleSetup setup;
  setup.type = eDungeonType::PvP;
  setup.player = false;
  BattleOutcome o = road.PlayBattle(setup);
  ASSERT_EQ(o.result, eDungeonResultType::Failed) << "AI launches " << o.aiLaunches;
  EXPECT_EQ(o.endCause, int(eDungeonEndCause::Castle)) << "the AI's units took the castle before time ran out";
  EXPECT_GE(o.aiLaunches, 5) << "the AI launched again and again";
  EXPECT_EQ(o.playerLaunches, 0);
  EXPECT_EQ(user.pvpTrophy, 0);
  EXPECT_EQ(o.shownTrophies, "-5") << "the five crowns held, not the table's full share";
  EXPECT_EQ(road.CountUI("OpenGamePvPLosePopup"), 1);
  EXPECT_EQ(road.CountGame(EventName::OnCastleDealDie), 1);
  EXPECT_TRUE(o.backInLobby);
}

}  // namespace
}  // namespace qm::testing
