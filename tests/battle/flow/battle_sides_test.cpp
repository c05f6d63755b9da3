/*
 * Checks when a battle entry makes the player sides and which profile they are built from. Without
 * an installed factory the entries run but leave the side pointers null; once it is installed,
 * each entry builds its sides from the live user data. The cases compare addresses as well as
 * values, because a side shares the profile's lists and deck.
 */
#include "battle/flow/battle_sides.h"

#include "battle/flow/arena_user_data.h"
#include "battle/flow/pvp_enemy_user_data.h"
#include "battle/flow/pvp_mine_user_data.h"
#include "battle_sides_fixture.h"

namespace qm::testing {
namespace {

TEST_F(SidesTest, BattleEntriesMakeNoSidesWithoutTheFactory) {
  game().OnEnter_Arena();
  game().OnEnter_PvP();
  EXPECT_EQ(game().ArenaUserData, nullptr);
  EXPECT_EQ(game().PVPUserMineData, nullptr);
  EXPECT_EQ(game().PVPUserEnemyData, nullptr);
}

// The level tells the states apart: 5 is saved and loaded back, then 9 is set before the entry, so
// a side reading 9 was built from the live profile. The factory is not installed again after
// NewGameData.
TEST_F(SidesTest, AReplacingLiveStateKeepsTheMakersAndBuildsItsOwnSides) {
  InstallPlayerUserDataFactory(game());
  user().level = 5;
  ASSERT_TRUE(game().SaveData());
  Data::NewGameData();  // as a deleted or cloud-loaded profile does; the old state is gone
  game().LoadData();
  game().OnStart();
  user().level = 9;
  game().OnEnter_Arena();
  ASSERT_NE(game().ArenaUserData, nullptr);
  EXPECT_EQ(game().ArenaUserData->level, 9);
  EXPECT_EQ(game().ArenaUserData->cardDataList, &user().cardDataList) << "built for the new profile";
}

TEST_F(SidesTest, BattleEntriesMakeFreshSidesOnceTheFactoryIsInstalled) {
  InstallPlayerUserDataFactory(game());
  user().level = 5;

  game().OnEnter_Arena();
  auto* arena = dynamic_cast<ArenaUserData*>(game().ArenaUserData.get());
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(arena->level, 5);
  EXPECT_EQ(arena->cardDataList, &user().cardDataList);

  game().OnEnter_PvP();
  auto* mine = dynamic_cast<PvPMineUserData*>(game().PVPUserMineData.get());
  auto* enemy = dynamic_cast<PvPEnemyUserData*>(game().PVPUserEnemyData.get());
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(mine->teamType, eTeamType::Mine);
  EXPECT_EQ(enemy->teamType, eTeamType::Enemy);
  EXPECT_EQ(enemy->level, 5);
  EXPECT_EQ(mine->deckData, &game().PvPDeck());

  // Every PvP entry generates a new opponent (both live while it is made, so the address differs).
  game().OnEnter_PvP();
  EXPECT_NE(game().PVPUserEnemyData.get(), enemy);
  EXPECT_NE(game().PVPUserMineData.get(), mine);
}

}  // namespace
}  // namespace qm::testing
