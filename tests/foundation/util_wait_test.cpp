// The time-scale setter, elapsed-time tests and timed waits on the stepped
// frame clock (1/60 s a frame).
#include "foundation/util_wait.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "foundation/game_clock.h"

namespace qm {
namespace {

class UtilWaitTest : public ::testing::Test {
 protected:
  Engine engine;
  // Read from the engine's time on each call, so callbacks see the frame they run in.
  int64_t frame() { return engine.time().frameCount; }
};

TEST_F(UtilWaitTest, TheTimeScaleSetterAddsTheDeveloperAddend) {
  Util::SetTimeScale(0.1f);
  EXPECT_FLOAT_EQ(Util::timeScale(), 0.1f);
  // The addend joins each later request: asking for 0 gives 0 + 2 = 2, and asking for 1 gives 3.
  Util::SetAddTimeScale(2);
  Util::SetTimeScale(0);
  EXPECT_FLOAT_EQ(Util::timeScale(), 2) << "a pause request does not stop a developer speed-up";
  Util::SetTimeScale(1);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 3);
}

TEST_F(UtilWaitTest, ElapsedTestsAreStrict) {
  engine.time().time = 15;
  // Exactly 5 seconds after 10 is not yet past; the time must be greater than 15.
  EXPECT_FALSE(Util::IsPassTime(10.0f, 5.0f));
  engine.time().time = 15.01;
  EXPECT_TRUE(Util::IsPassTime(10.0f, 5.0f));
  engine.time().unscaledTime = 3;
  EXPECT_FALSE(Util::IsPassUnscaledTime(1.0f, 2.0f));
  DateTime start = UtilTime::Now();
  // The DateTime form follows UtilTime, so the offset moves it to exactly 2 seconds. One
  // millisecond more tips the test over.
  UtilTime::AddOffset(TimeSpan::FromSeconds(2));
  EXPECT_FALSE(Util::IsPassTime(start, 2.0f));
  UtilTime::AddOffset(TimeSpan::FromMilliseconds(1));
  EXPECT_TRUE(Util::IsPassTime(start, 2.0f));
}

TEST_F(UtilWaitTest, ScaledSecondsStandStillAtTimeScaleZeroUnscaledOnesDoNot) {
  bool scaled = false, unscaled = false;
  Util::WaitSecond([&] { scaled = true; }, 2);
  Util::WaitSecond([&] { unscaled = true; }, 2, TaskSegment::Unscaled);
  // Both waits are already running when the scale drops to 0, so this also shows that a change
  // reaches waits in progress.
  Util::SetTimeScale(0);
  engine.StepSeconds(2.1);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(unscaled);
  Util::SetTimeScale(1);
  // The paused stretch added nothing to the scaled wait, so it needs its full 2 seconds now.
  engine.StepSeconds(2.1);
  EXPECT_TRUE(scaled);
}

TEST_F(UtilWaitTest, TaggedWaitsCanBeStopped) {
  bool called = false;
  Util::WaitSecond([&] { called = true; }, 0.1f, TaskSegment::Scaled, "popup");
  // Stopped before any step. The wait of 0.1 s would otherwise have ended well within the half
  // second below.
  engine.tasks().StopTag("popup");
  engine.StepSeconds(0.5);
  EXPECT_FALSE(called);
}

TEST_F(UtilWaitTest, FrameWaitsCountFramesAndZeroCallsBeforeReturning) {
  engine.Step();
  int64_t started = frame();
  // No real frame has this number, so a callback that never ran would show up in the comparison.
  int64_t calledAt = -1;
  Util::WaitFrame([&] { calledAt = frame(); }, 2);
  engine.StepFrames(3);
  EXPECT_EQ(calledAt, started + 2) << "the second frame update after the start";
  bool now = false;
  Util::WaitFrame([&] { now = true; }, 0);
  // No step lies between the call and this check, so the callback ran inside WaitFrame itself.
  EXPECT_TRUE(now);
  Util::WaitFrame(nullptr, 0);  // an absent callback is skipped
}

TEST_F(UtilWaitTest, AConditionWaitTestsAtOnceThenEveryFrame) {
  bool done = false;
  Util::WaitFunc([] { return true; }, [&] { done = true; }, TaskSegment::Scaled);
  EXPECT_TRUE(done) << "already true: complete runs before returning";
  int tests = 0;
  done = false;
  // The first test happens inside the call, the second and third on the next two steps, and
  // complete runs on the third.
  Util::WaitFunc([&] { return ++tests >= 3; }, [&] { done = true; }, TaskSegment::Unscaled);
  EXPECT_EQ(tests, 1);
  engine.Step();
  EXPECT_FALSE(done);
  engine.Step();
  EXPECT_TRUE(done);
  engine.StepFrames(3);
  EXPECT_EQ(tests, 3) << "the condition is dropped once it holds";
}

TEST_F(UtilWaitTest, ACounterMovesWithFrameTimeAndEndsOnExactlyTheDestination) {
  std::vector<float> values;
  float completed = -1;
  // WaitCount hands back a routine that does nothing until the task runner starts it, unlike the
  // waits above.
  engine.tasks().Start(Util::WaitCount(0, 100, 0.5f, [&](float v) { values.push_back(v); },
                                       [&](float v) { completed = v; }));
  engine.StepSeconds(0.6);
  // Half a second at 60 frames a second is about 30 calls; 25 leaves room for how the first and
  // last frames count.
  ASSERT_GE(values.size(), 25u);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
  EXPECT_FLOAT_EQ(completed, 100);

  // Cleared so that the last value can come from the second counter alone.
  values.clear();
  engine.tasks().Start(Util::WaitCount(0, 10, 0.2f, [&](float v) { values.push_back(v); }));
  engine.StepSeconds(0.3);
  ASSERT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back(), 10) << "without complete, the callback gets the destination";
}

}  // namespace
}  // namespace qm
