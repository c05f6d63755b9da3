#include "battle/flow/arena_user_data.h"

#include "battle_sides_fixture.h"

namespace qm::testing {
namespace {

struct ArenaCase {
  const char* name;
  int level;
  int userHPRuneLevel;  // 0: not owned
  int turretRuneLevel;  // 0: not owned
  int castleBuffLevel;  // 0: not owned
  int castleHP;
  int turretAtk;
};

// USER_HP 1000.7 (+50 a level), TURRET_ATK 2 (+0); Rune_UserHP 0.1 + 0.05 a
// level, Rune_TurretAtk 0.25, Buff_101006 0.05 at level 1.
const ArenaCase kArenaCases[] = {
    // The level value is truncated, not rounded: 1000.7 -> 1000.
    {"level 1 bare", 1, 0, 0, 0, 1000, 2},
    // 1100.7 grew by 50 from level 2, so it is rounded first: 1101.
    {"level 3 bare", 3, 0, 0, 0, 1101, 2},
    // near(1.2 x 1101 = 1321.2) = 1321; near(1.25 x 2 = 2.5) = 2, the even one.
    {"artifacts", 3, 2, 1, 0, 1321, 2},
    // The buff multiplies the artifact's result: near(1.05 x 1321 = 1387.05).
    {"artifacts and buff", 3, 2, 1, 1, 1387, 2},
    {"buff alone", 3, 0, 0, 1, 1156, 2},  // near(1.05 x 1101 = 1156.05)
};

TEST_F(SidesTest, ArenaSideCastleAndTurretsFollowLevelArtifactsAndBuff) {
  for (const ArenaCase& c : kArenaCases) {
    SCOPED_TRACE(c.name);
    user().level = c.level;
    auto own = [](BaseCardData* item, int level) {
      ASSERT_NE(item, nullptr);
      item->isExist = level > 0;
      item->level = level > 0 ? level : 1;
    };
    own(game().GetArtifactData("Rune_UserHP"), c.userHPRuneLevel);
    own(game().GetArtifactData("Rune_TurretAtk"), c.turretRuneLevel);
    own(game().GetBuffData("Buff_101006"), c.castleBuffLevel);
    ArenaUserData side(game());
    EXPECT_EQ(side.teamType, eTeamType::Mine);
    EXPECT_EQ(side.level, c.level);
    EXPECT_EQ(side.castleHP, c.castleHP);
    EXPECT_EQ(side.turretAtk, c.turretAtk);
  }
}

TEST_F(SidesTest, ArenaSideSharesTheProfilesListsAndSelectedDeck) {
  ASSERT_GE(user().deckCardDataList.size(), 2u);
  user().deckCardIndex = 1;
  ArenaUserData side(game());
  EXPECT_EQ(side.cardDataList, &user().cardDataList);
  EXPECT_EQ(side.skinDataList, &user().skinDataList);
  EXPECT_EQ(side.deckData, &user().deckCardDataList[1]);
  // Lookups go through the shared list, then the side cards.
  EXPECT_EQ(side.GetCardData("Card_10002"), game().GetCardData("Card_10002"));
  EXPECT_EQ(side.GetCardData("Card_20001"), game().SideCardDic.at("Card_20001").get());
  EXPECT_EQ(side.GetCardData("Card_Nothing"), nullptr);
  EXPECT_EQ(side.GetDeckCardData(-1), nullptr);
  EXPECT_EQ(side.GetDeckCardData(side.deckData->Count()), nullptr);
}

TEST_F(SidesTest, ArenaSideWithABrokenDeckIndexPlaysAnEmptyDeckAndSaysSo) {
  user().deckCardIndex = 99;
  ArenaUserData side(game());
  ASSERT_NE(side.deckData, nullptr);
  EXPECT_EQ(side.deckData->Count(), 0);
  EXPECT_EQ(Warnings("deck index 99"), 1);
}

}  // namespace
}  // namespace qm::testing
