// Keyed timers on the game clock and the daily reset's clock: its midnights
// ask the game data's day rule and broadcast the new days it reports.
#include "app/timer_manager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/unbiased_time.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/message_recorder.h"

namespace qm {
namespace {

// Drives keyed timers by stepping the engine, then the daily reset that is built on them. A timer
// is armed with SetTimerRealtime or SetTimerRuntime, given its callbacks, and started by OnBuild.
// From then on it is refreshed at its frame interval, completes once its duration has passed, and
// is either looped or removed. The daily reset keeps such a timer running to the next midnight,
// and its completion leads to a check that asks the day rule and broadcasts a new day.
class TimerTest : public ::testing::Test {
 protected:
  Engine engine;
  TimerManager& timers = TimerManager::Instance();
};

TEST_F(TimerTest, RefreshesEveryReflashFramePlusOneAndOnceAtOnce) {
  std::vector<double> seen;
  Timer& timer = timers.SetTimerRealtime("Build", UtilTime::Now(), 100.0, 10);
  timer.AddEvent(TimerEvent([&](double elapsed) { seen.push_back(elapsed); }));
  timer.OnBuild();
  ASSERT_EQ(seen.size(), 1u) << "the screen shows the value in the frame it arms the timer";
  EXPECT_EQ(seen[0], 0);
  // An interval of 10 means ten frames are skipped and the eleventh refreshes. At 60 frames a
  // second that is 11 / 60 s elapsed, and 22 more frames bring two more refreshes.
  engine.StepFrames(10);
  EXPECT_EQ(seen.size(), 1u);
  engine.StepFrames(1);
  ASSERT_EQ(seen.size(), 2u) << "the eleventh frame";
  EXPECT_NEAR(seen[1], 11.0 / 60, 1e-3);
  engine.StepFrames(22);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(TimerTest, ReArmingAHeldKeyRunsItsOldCloseCallbacksOnceAndReplacesTheRest) {
  int closed = 0, oldEvents = 0, oldCompletes = 0, newCompletes = 0;
  Timer& first = timers.SetTimerRealtime("Mine", UtilTime::Now(), 0.5, 0);
  first.AddClose(TimerCallback([&] { ++closed; }))
      .AddEvent(TimerEvent([&](double) { ++oldEvents; }))
      .AddComplete(TimerCallback([&] { ++oldCompletes; }))
      .SetLoop(eTimerLoopType::Loop, 5)
      .OnBuild();
  engine.StepFrames(10);
  // Taken just before re-arming, so that any later increase would show the old task still running.
  int eventsBefore = oldEvents;

  Timer& second = timers.SetTimerRealtime("Mine", UtilTime::Now(), 1.0, 0);
  EXPECT_EQ(&second, &first) << "the key's timer object is reused";
  EXPECT_EQ(closed, 1);
  // The refresh and completion callbacks are dropped without being called. Only the close
  // callbacks run at a re-arm.
  EXPECT_TRUE(second.onEvent.empty());
  EXPECT_TRUE(second.onComplete.empty());
  EXPECT_EQ(second.loopType, eTimerLoopType::Loop) << "loop settings stay";
  EXPECT_EQ(second.loopCount, 5);
  // Loop settings survive a re-arm, so a caller reusing a key has to reset them, or the timer
  // would go on looping after its completion.
  second.SetLoop(eTimerLoopType::None, -1).AddComplete(TimerCallback([&] { ++newCompletes; })).OnBuild();
  // About 0.17 s had passed before the re-arm. Measured from the old start, these 0.9 s would make
  // about 1.07 s and complete the one-second timer, so 0 completions shows the start was replaced.
  engine.StepSeconds(0.9);
  EXPECT_EQ(oldEvents, eventsBefore) << "the old task is gone";
  EXPECT_EQ(newCompletes, 0) << "the start time restarted";
  engine.StepSeconds(0.2);
  EXPECT_EQ(newCompletes, 1);
  EXPECT_EQ(oldCompletes, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(timers.IsTimer("Mine")) << "completed without a loop: killed";
}

TEST_F(TimerTest, LoopCountsAndZeroDurations) {
  struct Case {
    int loopCount;
    double duration;
    double run;
    int completes;
    bool held;
  };
  // The loop count is the number of cycles after the first, so 2 gives three completions and 0
  // gives one. The endless case runs 2.05 s, just past its eighth cycle at 8 * 0.25 = 2.0 s.
  const Case cases[] = {
      {2, 0.25, 2.0, 3, false},   // two further cycles after the first
      {0, 0.25, 2.0, 1, false},
      {-1, 0.25, 2.05, 8, true},  // endless
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("loop " + std::to_string(c.loopCount));
    int completes = 0, closes = 0;
    timers.SetTimerRealtime("Loop", UtilTime::Now(), c.duration, 0)
        .SetLoop(eTimerLoopType::Loop, c.loopCount)
        .AddComplete(TimerCallback([&] { ++completes; }))
        .AddClose(TimerCallback([&] { ++closes; }))
        .OnBuild();
    engine.StepSeconds(c.run);
    EXPECT_EQ(completes, c.completes);
    // This also holds for the endless timer, which is still running here. Close callbacks belong
    // to the end of a cycle, not only to the removal of the timer, and later cycles don't repeat
    // them.
    EXPECT_EQ(closes, 1) << "close callbacks run at most once";
    EXPECT_EQ(timers.IsTimer("Loop"), c.held);
    // Ends the endless timer. For the other two cases the key is already gone, and stopping it
    // does nothing.
    timers.StopTimer("Loop");
  }
}

TEST_F(TimerTest, ADurationOfZeroCompletesAtTheFirstRefreshNotAtBuild) {
  int completes = 0;
  // OnBuild reports the value but doesn't look for completion, so even a zero duration waits for
  // the first refresh, in frame 3 + 1.
  timers.SetTimerRealtime("Now", UtilTime::Now(), 0.0, 3).AddComplete(TimerCallback([&] { ++completes; })).OnBuild();
  EXPECT_EQ(completes, 0);
  engine.StepFrames(3);
  EXPECT_EQ(completes, 0);
  engine.StepFrames(1);
  EXPECT_EQ(completes, 1);
}

TEST_F(TimerTest, TheSameCallbackIsHeldOnceAndStopsAreHarmless) {
  struct Screen {
    int refreshed = 0;
    void OnRefresh(double) { ++refreshed; }
  } screen;
  Timer& timer = timers.SetTimerRealtime("Shop", UtilTime::Now(), 10.0, 0);
  // Two callbacks made from the same object and method compare as equal, so the second one is not
  // added.
  timer.AddEvent(TimerEvent::Of(&screen, &Screen::OnRefresh)).AddEvent(TimerEvent::Of(&screen, &Screen::OnRefresh));
  EXPECT_EQ(timer.onEvent.size(), 1u);
  // Keyed callbacks are compared by owner and number. The lambdas can't be compared, so a screen
  // must use a different number for each callback it wants held.
  timer.AddComplete(TimerCallback::Keyed(&screen, 1, [] {})).AddComplete(TimerCallback::Keyed(&screen, 1, [] {}));
  timer.AddComplete(TimerCallback::Keyed(&screen, 2, [] {}));
  EXPECT_EQ(timer.onComplete.size(), 2u);
  // Removal needs only the matching owner and number. The function passed along plays no part.
  timer.RemoveComplete(TimerCallback::Keyed(&screen, 1, [] {}));
  EXPECT_EQ(timer.onComplete.size(), 1u);
  // The second removal finds nothing and changes nothing.
  timer.RemoveEvent(TimerEvent::Of(&screen, &Screen::OnRefresh)).RemoveEvent(TimerEvent::Of(&screen, &Screen::OnRefresh));
  EXPECT_TRUE(timer.onEvent.empty());
  timers.StopTimer("NotHeld");
  EXPECT_EQ(timers.GetTimer("NotHeld"), nullptr);
  timers.StopTimer("Shop");
  EXPECT_EQ(timers.GetTimer("Shop"), nullptr);
}

TEST_F(TimerTest, RealtimeFollowsTheGameClockAndRuntimeCountsEveryGameSecond) {
  int realtimeDone = 0, runtimeDone = 0;
  timers.SetTimerRealtime("Season", UtilTime::Now(), TimeSpan::FromHours(2), 10)
      .AddComplete(TimerCallback([&] { ++realtimeDone; }))
      .OnBuild();
  timers.SetTimerRuntime("Count", 0, 1.0, 10).AddComplete(TimerCallback([&] { ++runtimeDone; })).OnBuild();
  engine.time().timeScale = 0;
  engine.StepSeconds(5);
  EXPECT_EQ(runtimeDone, 0) << "game time stands still";
  // Three hours put the game clock past the two-hour duration without any frames of waiting.
  UtilTime::AddOffset(TimeSpan::FromHours(3));
  // With an interval of 10, any eleven frames in a row contain a refresh, which is when the jump
  // is noticed.
  engine.StepFrames(11);
  EXPECT_EQ(realtimeDone, 1) << "measured on the game clock, whatever the time scale";
  engine.time().timeScale = 1;
  // 1.2 s is 72 frames: 60 for the second itself and up to 11 more until the next refresh sees it.
  engine.StepSeconds(1.2);
  EXPECT_EQ(runtimeDone, 1) << "one second of game time, though refreshed every eleventh frame";
}

TEST_F(TimerTest, ReArmingTheKeyFromItsOwnCompletionKeepsTheNewTimer) {
  int outer = 0, inner = 0;
  timers.SetTimerRealtime("Chain", UtilTime::Now(), 0.1, 0)
      .AddComplete(TimerCallback([&] {
        ++outer;
        // Re-arms the key while its completion is still being handled. The timer object is reused
        // for a key, so the finishing cycle must notice the new arming before removing a timer
        // that has no loop.
        timers.SetTimerRealtime("Chain", UtilTime::Now(), 0.5, 0).AddComplete(TimerCallback([&] { ++inner; })).OnBuild();
      }))
      .OnBuild();
  engine.StepSeconds(0.2);
  EXPECT_EQ(outer, 1);
  EXPECT_TRUE(timers.IsTimer("Chain")) << "the old cycle does not kill the new one";
  engine.StepSeconds(0.6);
  EXPECT_EQ(inner, 1);
}

// The daily reset on the game clock: the device clock anchors it once, a
// stored offset of +9 h makes midnight that zone's midnight, and from then
// on only run time and the developer offset move it. The day rule here
// stands in for the game data's: a day begins when more midnights have
// passed since `created` than it has counted.
class DailyResetTest : public ::testing::Test {
 protected:
  // The order matters: the device clock is set before UnbiasedTime anchors to it, and the offset
  // is bound before `created` is read, so that `created` is the game clock's date. Each test thus
  // starts ten seconds before midnight.
  DailyResetTest() {
    // 14:59:50 UTC is 23:59:50 on the game clock.
    engine.device().clock.Set(std::chrono::system_clock::time_point(std::chrono::seconds(1798815590)));
    UnbiasedTime::Instance().Anchor(source, nullptr);
    UtilTime::BindStoredOffset(&offset);
    created = UtilTime::Now().Date();
    // Returns true only when midnights have passed that were not yet counted. With 3 passed and 0
    // counted it records a single 3 and then answers false until the next midnight.
    timers.passDayCheck = [this] {
      int passed = TimerManager::GetPassDay(created);
      if (passDay >= passed) return false;
      newDayCalls.push_back(passed - passDay);
      passDay = passed;
      return true;
    };
    // The hub is reached through Instance(), so it is emptied here to leave only messages sent
    // during the test.
    ui.received.clear();
  }
  int NewDays() const {
    int n = 0;
    for (const std::string& name : ui.Names()) n += name == EventName::OnNewDay;
    return n;
  }

  Engine engine;
  DeviceServerTimeSource source;
  FixedTimeOffset offset{TimeSpan::FromHours(9)};
  DateTime created;
  int passDay = 0;
  std::vector<int> newDayCalls;  // the days passed at each new day
  RecordingUIHub& ui = RecordingUIHub::Instance();
  TimerManager& timers = TimerManager::Instance();
};

TEST_F(DailyResetTest, OneMidnightAdvancesOneDayAndArmsTheNext) {
  ASSERT_EQ(UtilTime::Now().Hour(), 23);
  timers.OnStart();
  EXPECT_TRUE(ui.received.empty()) << "no new day yet";
  Timer* remain = timers.GetTimer(TimerManager::RemainDayKey);
  ASSERT_NE(remain, nullptr);
  // The duration is the time left until midnight, from 23:59:50.
  EXPECT_NEAR(remain->duration, 10, 1e-3);

  engine.StepSeconds(10.5);
  EXPECT_EQ(NewDays(), 0) << "the check runs 0.5 s after the midnight timer";
  // 11.1 s have now passed in total, enough for midnight at 10 s, the refresh that notices it and
  // the 0.5 s wait.
  engine.StepSeconds(0.6);
  EXPECT_EQ(ui.Names(), (std::vector<std::string>{"OnNewDay", "OnCheckSeason"}));
  EXPECT_EQ(newDayCalls, std::vector<int>{1});
  // Fetched again because the check has armed the key anew. About a second of the new day is gone,
  // so nearly all of its 86400 s remain.
  remain = timers.GetTimer(TimerManager::RemainDayKey);
  ASSERT_NE(remain, nullptr);
  EXPECT_GT(remain->duration, 86390);
}

TEST_F(DailyResetTest, ThreeMidnightsAwayAreCaughtUpInOneCheck) {
  created = created - TimeSpan::FromDays(3);
  // Called directly, the check acts at once, without the 0.5 s wait that follows the midnight
  // timer.
  timers.CheckPassDayToProcess();
  EXPECT_EQ(newDayCalls, std::vector<int>{3});
  // The three days arrive as one broadcast, so a listener that needs the number of days can't get
  // it by counting messages.
  EXPECT_EQ(NewDays(), 1);

  // A second check the same day changes nothing but re-arms the midnight timer.
  engine.StepSeconds(2);
  ui.received.clear();
  timers.CheckPassDayToProcess();
  EXPECT_TRUE(ui.received.empty());
  EXPECT_EQ(newDayCalls.size(), 1u);
  EXPECT_NEAR(timers.GetTimer(TimerManager::RemainDayKey)->duration, 8, 1e-3);
}

TEST_F(DailyResetTest, OnlyTheDeveloperOffsetMovesTheGameClock) {
  engine.StepSeconds(11);  // past midnight, before the first check
  // Taken again after midnight so that no day is outstanding, and any new day seen later must come
  // from the changes below.
  created = UtilTime::Now().Date();
  timers.OnStart();
  engine.device().clock.Advance(std::chrono::hours(72));
  engine.device().clock.SetLocalOffset(std::chrono::minutes(-300));
  engine.StepSeconds(1);
  EXPECT_EQ(NewDays(), 0) << "the device clock and its zone are not the game's";

  // Moves the game clock past the midnight just armed. Eleven frames let the timer notice it, and
  // 0.6 s covers the wait before the check.
  UtilTime::AddOffset(TimeSpan::FromDays(1));
  engine.StepFrames(11);
  engine.StepSeconds(0.6);
  EXPECT_EQ(NewDays(), 1);
  EXPECT_EQ(newDayCalls, std::vector<int>{1});
}

TEST_F(DailyResetTest, WithoutADayRuleNoDayBeginsButMidnightIsArmed) {
  timers.passDayCheck = nullptr;
  // Three uncounted days would begin a new day if there were a rule. The missing one is treated as
  // no new day, and the midnight timer is armed regardless.
  created = created - TimeSpan::FromDays(3);
  timers.CheckPassDayToProcess();
  EXPECT_TRUE(ui.received.empty());
  EXPECT_NE(timers.GetTimer(TimerManager::RemainDayKey), nullptr);
}

}  // namespace
}  // namespace qm
