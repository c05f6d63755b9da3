#include <gtest/gtest.h>

#include <filesystem>

#include "data/profile_autosave.h"
#include "engine/core/log.h"
#include "engine/record/file_io.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

class ProfileAutosaveTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
    engine.device().clock.SetFollowFrames(true);  // the game clock moves with the frames
  }
  // Runs frames until `seconds` of real time have passed since the test began.
  void RunUntil(double seconds) {
    while (engine.time().unscaledTime < seconds - 1e-9) engine.Step();
  }
  int Saves() const { return autosave.writtenCount(); }

  GameData game;
  ProfileAutosave autosave{[this] { return &game; }};
};

TEST_F(ProfileAutosaveTest, TheFirstSaveFollowsTheDelayThenOneEveryFiveSeconds) {
  autosave.Request(1);
  struct Check {
    double at;
    int saves;
  };
  for (Check c : {Check{0.95, 0}, {1.05, 1}, {5.95, 1}, {6.1, 2}, {10.95, 2}, {11.1, 3}, {21.1, 5}}) {
    RunUntil(c.at);
    EXPECT_EQ(Saves(), c.saves) << "at " << c.at << " s";
  }
  EXPECT_TRUE(std::filesystem::exists(ProfilePath()));
}

TEST_F(ProfileAutosaveTest, EveryRequestRestartsTheRoutine) {
  autosave.Request(1);
  RunUntil(4);
  EXPECT_EQ(Saves(), 1);
  autosave.Request(1);  // the save due at 6 s moves to 5 s, then every 5 s from there
  for (auto [at, saves] : {std::pair{4.95, 1}, {5.1, 2}, {9.95, 2}, {10.1, 3}}) {
    RunUntil(at);
    EXPECT_EQ(Saves(), saves) << "at " << at << " s";
  }
  autosave.Request(0);  // a purchase: at the next frame
  engine.Step();
  EXPECT_EQ(Saves(), 4);
}

TEST_F(ProfileAutosaveTest, TheFirstWaitIsRealTimeAndTheRepeatsAreGameTime) {
  engine.time().timeScale = 0;  // the pause popup
  autosave.Request(1);
  RunUntil(1.1);
  EXPECT_EQ(Saves(), 1);
  RunUntil(30);
  EXPECT_EQ(Saves(), 1);  // game time stands still

  engine.time().timeScale = 0.1f;  // aiming slows the game
  autosave.Request(1);
  RunUntil(31.1);
  EXPECT_EQ(Saves(), 2);
  RunUntil(80);
  EXPECT_EQ(Saves(), 2);
  RunUntil(81.3);  // five seconds of game time take fifty
  EXPECT_EQ(Saves(), 3);
}

TEST_F(ProfileAutosaveTest, NothingIsWrittenWhileATutorialLocksSavingButPlayTimeCounts) {
  autosave.Request(0);
  engine.Step();
  ASSERT_EQ(Saves(), 1);
  const std::string before = ReadWholeFile(ProfilePath()).data;
  game.IsLockSaveData = true;  // a tutorial starts
  game.User().gold = 1;
  const int64_t playedBefore = game.User().playTime.Ticks;
  RunUntil(12);
  EXPECT_EQ(Saves(), 1);
  EXPECT_EQ(ReadWholeFile(ProfilePath()).data, before);
  EXPECT_GE(game.User().playTime.Ticks - playedBefore, 9 * kTicksPerSecond);
  game.IsLockSaveData = false;  // the tutorial completes and asks for a save at once
  autosave.Request(0);
  engine.Step();
  EXPECT_EQ(Saves(), 2);
  EXPECT_NE(ReadWholeFile(ProfilePath()).data, before);
}

TEST_F(ProfileAutosaveTest, PlayTimeIsTheGameClockBetweenSteps) {
  game.IntervalTime = UtilTime::Now();
  game.User().playTime = SerializeDateTime(TimeSpan::FromMinutes(3).Ticks);
  Advance(std::chrono::hours(2));  // the app was suspended
  ProfileAutosave::CountPlayTime(game);
  EXPECT_EQ(game.User().playTime.Ticks, (TimeSpan::FromMinutes(3) + TimeSpan::FromHours(2)).Ticks);
  EXPECT_EQ(game.IntervalTime.Ticks, UtilTime::Now().Ticks);
}

TEST_F(ProfileAutosaveTest, AWriteErrorIsReportedOnceAndRetriedWithoutEndingTheAutosave) {
  int errors = 0;
  const int callback = Log::AddCallback([&](std::string_view, std::string_view, LogKind kind) {
    if (kind == LogKind::Error) ++errors;
  });
  // A folder where the save's temporary file goes makes every write fail.
  const std::string blocker = ProfilePath() + ".new.tmp";
  std::filesystem::create_directories(blocker);
  autosave.Request(0);
  RunUntil(16);
  EXPECT_EQ(Saves(), 0);
  EXPECT_EQ(autosave.failedCount(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(game.LastSaveError().empty());
  std::filesystem::remove(blocker);
  RunUntil(21);
  EXPECT_EQ(Saves(), 1);
  EXPECT_TRUE(game.LastSaveError().empty());
  Log::RemoveCallback(callback);
}

}  // namespace
}  // namespace qm::testing
