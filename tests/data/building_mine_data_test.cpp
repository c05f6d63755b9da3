/*
 * Checks how mines turn elapsed device time into an amount to collect. SetExist starts the
 * production clock, Advance moves the time, and GetAmount counts whole units of time up to a full
 * store. ReflashMineTime then takes the paid units off the clock.
 */
#include <gtest/gtest.h>

#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// The castle at level 1 makes 1.5 gold a minute into a 60-minute store.
class BuildingMineDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
  }
  BuildingCastleData& castle() { return *game.BuildingCastleData(); }
  GameData game;
};

TEST_F(BuildingMineDataTest, ProductionTable) {
  struct Case {
    double minutes;
    int amount;
    bool full;
  };
  for (Case c : {Case{0, 0, false}, {0.9, 0, false}, {10, 10, false}, {59.5, 59, false}, {60, 90, true}, {600, 90, true}}) {
    SCOPED_TRACE(c.minutes);
    // Restarts production for each case; otherwise 0.9 + 10 + 59.5 minutes would already have
    // filled the store in the fourth.
    castle().SetExist();
    Advance(std::chrono::microseconds(int64_t(c.minutes * 60e6)));
    // A store that is not full pays 1 gold for each whole minute, so 59.5 minutes give 59, while a
    // full one pays 60 x 1.5 = 90.
    EXPECT_EQ(castle().GetAmount(), c.amount);
    EXPECT_EQ(castle().IsMaxMine(), c.full);
    EXPECT_FLOAT_EQ(castle().GetFillAmount(), c.full ? 1.f : float(c.amount) / 90.f);
  }
}

TEST_F(BuildingMineDataTest, CollectingKeepsThePartOfAUnitAlreadyElapsed) {
  castle().SetExist();
  Advance(std::chrono::seconds(165));  // 2.75 minutes
  EXPECT_EQ(castle().GetAmount(), 2);
  castle().ReflashMineTime();
  // The two paid minutes take 120 of the 165 seconds, and the other 45 count towards the next
  // unit.
  EXPECT_EQ(castle().GetPassTime(), TimeSpan::FromSeconds(45));
  EXPECT_EQ(castle().GetRemainTime(), TimeSpan::FromSeconds(59 * 60 + 15));
  // A full store pays all and restarts now: the time spent full made nothing.
  Advance(std::chrono::hours(3));
  EXPECT_EQ(castle().GetAmount(), 90);
  castle().ReflashMineTime();
  EXPECT_EQ(castle().GetPassTime(), TimeSpan());
  EXPECT_EQ(castle().GetRemainTime(), TimeSpan::FromMinutes(60));
}

TEST_F(BuildingMineDataTest, NothingComesFromAnUnbuiltMineOrAClockSetBack) {
  EXPECT_EQ(castle().GetAmount(), 0);
  EXPECT_FALSE(castle().IsMaxMine());
  castle().SetExist();
  Advance(-std::chrono::hours(5));  // the device clock moved back
  // A start time in the future counts as no time passed, so the amount is not negative and the
  // wait is not longer than a full store.
  EXPECT_EQ(castle().GetAmount(), 0);
  EXPECT_FLOAT_EQ(castle().GetTime(), 0);
  EXPECT_EQ(castle().GetPassTime(), TimeSpan());
  EXPECT_EQ(castle().GetRemainTime(), TimeSpan::FromMinutes(60));
}

TEST_F(BuildingMineDataTest, TheGemMineCountsHours) {
  BuildingGemMineData& mine = *game.BuildingGemMineData();
  mine.SetExist();
  Advance(std::chrono::minutes(150));
  EXPECT_EQ(mine.GetAmount(), 2 * 2);
  EXPECT_FLOAT_EQ(mine.GetMaxAmount(), 24);
  EXPECT_EQ(mine.GetRemainTime(), TimeSpan::FromMinutes(12 * 60 - 150));
  Advance(std::chrono::hours(12));
  // 14.5 hours have passed with nothing collected, but the store holds 12 hours at 2 gems each.
  EXPECT_EQ(mine.GetAmount(), 24);
}

}  // namespace
}  // namespace qm::testing
