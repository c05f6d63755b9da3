/*
 * Checks how the user's level and a global build flag decide which contents are locked and which
 * are active. Both answers follow the current state, so a test changes the level or the flag and
 * queries the same game again. Contents without a lock record count as open.
 */
#include <gtest/gtest.h>

#include "foundation/global_data.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// Lock levels: arena tab 1, card tab 2, shop tab 3, town tab 4, challenge
// tab 5, level quests 2, daily quests 3 and the battle pass 4 (both of the
// last two inactive below the level-quest level 2).
class LockContentsDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
  }
  GameData game;
};

TEST_F(LockContentsDataTest, ContentsOpenWithTheUserLevel) {
  struct Case {
    eLockContentsType type;
    int level;
    bool locked;
    bool active;
  };
  // Locked and active are separate answers: the shop tab is locked at 1 but active, while Quest is
  // locked and inactive at 1, locked and active at 2, and open at 3. Attendance has no lock
  // record, so level 1 is enough.
  const Case cases[] = {
      {eLockContentsType::ShopTab, 1, true, true},     {eLockContentsType::ShopTab, 2, true, true},
      {eLockContentsType::ShopTab, 3, false, true},    {eLockContentsType::Quest, 1, true, false},
      {eLockContentsType::Quest, 2, true, true},       {eLockContentsType::Quest, 3, false, true},
      {eLockContentsType::BattlePass, 1, true, false}, {eLockContentsType::BattlePass, 3, true, true},
      {eLockContentsType::BattlePass, 4, false, true}, {eLockContentsType::Attendance, 1, false, true},
      {eLockContentsType::FreeCardPack, 1, false, true},
  };
  for (const Case& c : cases) {
    game.User().level = c.level;
    EXPECT_EQ(game.IsLockContents(c.type), c.locked) << int(c.type) << " at " << c.level;
    EXPECT_EQ(game.IsLockContentsActive(c.type), c.active) << int(c.type) << " at " << c.level;
  }
}

TEST_F(LockContentsDataTest, WithTheBuildFlagOffNothingIsLockedButLevelsStillAnswer) {
  GlobalData::Data().IsContentLock = false;
  game.User().level = 1;
  for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 1001, 1002}) {
    EXPECT_FALSE(game.IsLockContents(eLockContentsType(type))) << type;
    EXPECT_TRUE(game.IsLockContentsActive(eLockContentsType(type))) << type;
  }
  // The required level is still 3 with the flag off; contents with no record give 0 and nullptr.
  EXPECT_EQ(game.GetLockContentsLevel(eLockContentsType::ShopTab), 3);
  EXPECT_EQ(game.GetLockContentsLevel(eLockContentsType::Attendance), 0);
  EXPECT_EQ(game.GetLockContents(eLockContentsType::Attendance), nullptr);
}

TEST_F(LockContentsDataTest, NewlyOpenedLevelsAndTheirNames) {
  EXPECT_TRUE(game.IsNewLockContents(2));   // card tab and level quests
  EXPECT_TRUE(game.IsNewLockContents(5));
  // Being past a lock level is not enough to count as new: the highest one is 5, so 6 opens
  // nothing.
  EXPECT_FALSE(game.IsNewLockContents(6));
  EXPECT_EQ(GameData::GetLockContentsNameKey(eLockContentsType::Quest), "Localize_Battle_4");
  EXPECT_EQ(GameData::GetSpriteName(eLockContentsType::BattlePass), "Img_BtnIcon_Sword");
  EXPECT_EQ(GameData::GetLockContentsNameKey(eLockContentsType::ShopTab), "");
  game.Start_LockContents();  // a second fill keeps the records
  // Five tabs, level quests, daily quests and the battle pass make eight.
  EXPECT_EQ(game.lockContentsDic.size(), 8u);
}

}  // namespace
}  // namespace qm::testing
