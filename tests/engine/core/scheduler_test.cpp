// The frame-task rules of engine/core/scheduler.h, on the engine's stepped clock.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace qm {
namespace {

// Starts small tasks and steps the engine a known number of frames, then checks how often each
// step ran or in which frame it resumed. A task's first step runs inside the call that starts it,
// so a loop waiting one frame has run once more than the frames stepped, which explains most of
// the counts below. The engine, its scheduler and its frame counter are shared through the fixture
// and are new for each test. Steps mostly write to locals captured by reference, which live until
// the test has done its last step.
class SchedulerTest : public ::testing::Test {
 protected:
  Engine engine;
  TaskScheduler& tasks = engine.tasks();
  int64_t frame() { return engine.time().frameCount; }
};

TEST_F(SchedulerTest, FirstStepRunsInsideStart) {
  int calls = 0;
  TaskHandle h = tasks.Start(Routine{[&] { ++calls; return Wait::Frame(); }, [&] { ++calls; return Wait::Done(); }});
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(tasks.IsRunning(h));
  engine.Step();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(tasks.IsRunning(h));
}

TEST_F(SchedulerTest, ZeroSecondsAndOneFrameResumeOnTheNextFrame) {
  engine.Step();
  int64_t startFrame = frame();
  // No frame has the number -1, so a task that never resumed fails the comparison.
  int64_t secondsResumed = -1, frameResumed = -1;
  tasks.Start(Routine{[] { return Wait::Seconds(0); }, [&] { secondsResumed = frame(); return Wait::Done(); }});
  tasks.Start(Routine{[] { return Wait::Frame(); }, [&] { frameResumed = frame(); return Wait::Done(); }});
  engine.Step();
  EXPECT_EQ(secondsResumed, startFrame + 1);
  EXPECT_EQ(frameResumed, startFrame + 1);
}

TEST_F(SchedulerTest, ScaledSecondsFreezeAtTimeScaleZeroButFramesAndUnscaledGoOn) {
  bool scaledDone = false, unscaledDone = false;
  int frames = 0;
  tasks.After(0.5, [&] { scaledDone = true; });
  tasks.After(0.5, [&] { unscaledDone = true; }, {.segment = TaskSegment::Unscaled});
  // This loop runs once here and once in each of the 60 frames below, which gives 61.
  tasks.StartLoop([&] { ++frames; return Wait::Frame(); });
  engine.time().timeScale = 0;
  engine.StepFrames(60);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(unscaledDone);
  EXPECT_EQ(frames, 61) << "frame waits count at time scale 0";
  engine.time().timeScale = 1;
  // Half a second of scaled time ends between the 29th and the 31st frame. The check leaves out
  // the 30th, where rounding in the summed frame times could decide either way.
  engine.StepFrames(29);
  EXPECT_FALSE(scaledDone);
  engine.StepFrames(2);
  EXPECT_TRUE(scaledDone);
}

TEST_F(SchedulerTest, UntilTestsAtOnceThenEveryFrame) {
  bool flag = true;
  int after = 0;
  tasks.Start(Routine{[&] { return Wait::Until([&] { return flag; }); }, [&] { ++after; return Wait::Done(); }});
  EXPECT_EQ(after, 1) << "a condition that already holds continues in the same call";
  flag = false;
  // The flag is false now, so this task stays on its first step and tests the condition again each
  // frame until the flag turns true.
  tasks.Start(Routine{[&] { return Wait::Until([&] { return flag; }); }, [&] { ++after; return Wait::Done(); }});
  engine.StepFrames(3);
  EXPECT_EQ(after, 1);
  flag = true;
  engine.Step();
  EXPECT_EQ(after, 2);
}

TEST_F(SchedulerTest, WaiterResumesInThePassTheAwaitedTaskEnds) {
  int64_t childEnded = -1, parentResumed = -1;
  // Started at frame 0 with a wait of three frames, the child ends in frame 3, and its waiter must
  // resume in that same frame.
  TaskHandle child = tasks.Start(Routine{[] { return Wait::Frames(3); }, [&] {
                                           childEnded = frame();
                                           return Wait::Done();
                                         }});
  tasks.Start(Routine{[&] { return Wait::ForTask(child); }, [&] { parentResumed = frame(); return Wait::Done(); }});
  engine.StepFrames(5);
  EXPECT_EQ(childEnded, 3);
  EXPECT_EQ(parentResumed, childEnded);
  // An awaited task that already ended does not hold the waiter.
  bool resumedAtOnce = false;
  tasks.Start(Routine{[&] { return Wait::ForTask(child); }, [&] { resumedAtOnce = true; return Wait::Done(); }});
  EXPECT_TRUE(resumedAtOnce);
}

TEST_F(SchedulerTest, StoppedAwaitedTaskReleasesTheWaiter) {
  TaskHandle child = tasks.Start(Routine{[] { return Wait::Seconds(100); }});
  bool resumed = false;
  tasks.Start(Routine{[&] { return Wait::ForTask(child); }, [&] { resumed = true; return Wait::Done(); }});
  // The child would wait 100 seconds, so only the stop can release the waiter within the single
  // frame that follows.
  tasks.Stop(child);
  engine.Step();
  EXPECT_TRUE(resumed);
}

TEST_F(SchedulerTest, StopByHandleTagOwnerAndAll) {
  World& world = engine.world();
  GameObject& unit = world.CreateObject("unit");
  GameObject& other = world.CreateObject("other");
  int calls[6] = {};
  // The index is captured by value because the parameter is gone once the outer function returns,
  // while the array outlives every task and can be captured by reference.
  auto loop = [&](int i) { return [&calls, i] { ++calls[i]; return Wait::Frame(); }; };
  TaskHandle byHandle = tasks.StartLoop(loop(0));
  tasks.StartLoop(loop(1), {.tag = "Move"});
  tasks.StartLoop(loop(2), {.tag = "Move", .owner = &unit});
  tasks.StartLoop(loop(3), {.tag = "Boom", .owner = &unit});
  tasks.StartLoop(loop(4), {.tag = "Boom", .owner = &other});
  tasks.StartLoop(loop(5));
  tasks.Stop(byHandle);
  // Owner and tag must both match, so only loop 3 ends. Loop 2 has the same owner but another tag,
  // loop 4 the same tag but another owner, and both run on.
  tasks.StopOwnerTag(unit, "Boom");
  engine.Step();
  EXPECT_EQ(calls[0], 1);
  EXPECT_EQ(calls[3], 1);
  EXPECT_EQ(calls[1], 2);
  // A stop by tag alone ends loops 1 and 2, although one has an owner and the other none.
  tasks.StopTag("Move");
  engine.Step();
  EXPECT_EQ(calls[1], 2);
  EXPECT_EQ(calls[2], 2);
  EXPECT_EQ(calls[4], 3);
  // This ends loop 4, and StopAll then ends loop 5, the last one left, so neither count goes past
  // 3.
  tasks.StopOwner(other);
  tasks.StopAll();
  engine.Step();
  EXPECT_EQ(calls[4], 3);
  EXPECT_EQ(calls[5], 3);
  EXPECT_EQ(tasks.runningCount(), 0u);
}

TEST_F(SchedulerTest, OwnerDeactivatedOrDestroyedEndsItsTasks) {
  World& world = engine.world();
  GameObject& parent = world.CreateObject("parent");
  GameObject& unit = world.CreateObject("unit", &parent.transform());
  GameObject& keeper = world.CreateObject("keeper", &parent.transform());
  int plain = 0, surviving = 0, kept = 0;
  tasks.StartLoop([&] { ++plain; return Wait::Frame(); }, {.owner = &unit});
  tasks.StartLoop([&] { ++surviving; return Wait::Frame(); }, {.owner = &unit, .surviveDeactivation = true});
  tasks.StartLoop([&] { ++kept; return Wait::Frame(); }, {.owner = &keeper});
  parent.SetActive(false);  // deactivating an ancestor counts
  engine.Step();
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(surviving, 2);
  EXPECT_EQ(kept, 1);
  // Starting on an inactive owner is refused.
  EXPECT_FALSE(tasks.StartLoop([] { return Wait::Frame(); }, {.owner = &keeper}).valid());
  world.Destroy(unit);
  // Destroy waits for the end of the frame, so the surviving task still runs once here, going from
  // 2 to 3, and no longer runs in the step after it.
  engine.Step();
  engine.Step();
  EXPECT_EQ(surviving, 3) << "destruction ends even the tasks that survive deactivation";
}

TEST_F(SchedulerTest, TaskStoppingItselfOrStartingOthersMidPass) {
  TaskHandle self;
  int selfCalls = 0, spawned = 0;
  self = tasks.StartLoop([&] {
    // The first call happens inside StartLoop, before its handle has been assigned to self, so the
    // task can stop itself only from the second call on.
    if (++selfCalls == 2) {
      tasks.StartLoop([&] { ++spawned; return Wait::Frame(); });
      tasks.Stop(self);
    }
    // The returned wait has no effect once the task has stopped itself; the count stays at 2.
    return Wait::Frame();
  });
  engine.Step();
  EXPECT_EQ(selfCalls, 2);
  EXPECT_EQ(spawned, 1) << "a task started mid-pass runs its first step at once";
  engine.Step();
  EXPECT_EQ(selfCalls, 2);
  // The new task ran once when it was started and was not resumed in that same pass, so one more
  // frame makes two.
  EXPECT_EQ(spawned, 2);
}

TEST_F(SchedulerTest, ALoopStepKeepsItsOwnStateBetweenCalls) {
  int seen = 0;
  // The counter lives inside the mutable lambda, so it lasts only if the scheduler keeps calling
  // one stored step and not a fresh copy. One call at the start and three frames give 4.
  tasks.StartLoop([n = 0, &seen]() mutable {
    seen = ++n;
    return Wait::Frame();
  });
  engine.StepFrames(3);
  EXPECT_EQ(seen, 4);
}

TEST_F(SchedulerTest, AgainRepeatsAStepAfterItsWait) {
  int ticks = 0;
  bool done = false;
  tasks.Start(Routine{[&] {
                        // Again makes the task come back to this step after the wait instead of
                        // moving on. The ticks fall at about 0, 0.1 and 0.2 seconds, so two have
                        // happened by 0.15 and the third, which goes on to the last step, by 0.3.
                        if (++ticks < 3) return Wait::Seconds(0.1).Again();
                        return Wait::Next();
                      },
                      [&] { done = true; return Wait::Done(); }});
  engine.StepSeconds(0.15);
  EXPECT_FALSE(done);
  EXPECT_EQ(ticks, 2);
  engine.StepSeconds(0.15);
  EXPECT_TRUE(done);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace qm
