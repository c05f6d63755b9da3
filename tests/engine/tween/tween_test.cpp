// Tween timing, options and control on the engine's stepped 1/60 s clock.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

namespace qm {
namespace {

// Tests tweens by stepping an engine and reading the values they write. A tween is created through
// TweenSystem, given options by chained setters, then advanced by Run in whole frames, so
// durations are chosen to fall on frame boundaries and expected values can be worked out by hand.
// The tests cover easing, delays, loops, pausing, restarting, killing by target or id, callbacks
// that change the system, and handles whose tween or engine is gone. Callbacks capture test locals
// by reference, so the engine must not be stepped once those locals are out of scope.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  // Declared first because the members below are references taken from it, in this order.
  Engine engine;
  TweenSystem& tweens = engine.AddService(std::make_unique<TweenSystem>());
  GameObject& object = engine.world().CreateObject("target");
  Transform& transform = object.transform();

  // Steps whole frames covering `seconds` (60 per second).
  void Run(double seconds) { engine.StepFrames(int(seconds * 60 + 0.5)); }
};

TEST_F(TweenTest, NumberFollowsItsEaseAndFirstMovesOnTheNextFrame) {
  // -1 lies outside the range 0 to 10, so an untouched variable can be told from a written start
  // value.
  float linear = -1, eased = -1;
  tweens.Number(0.0f, 10.0f, 1, [&](float v) { linear = v; }).SetEase(Ease::Linear);
  tweens.Number(0.0f, 10.0f, 1, [&](float v) { eased = v; });  // the default ease
  EXPECT_EQ(linear, -1) << "nothing is written before the first update";
  Run(0.5);
  EXPECT_NEAR(linear, 5, 1e-4f);
  EXPECT_NEAR(eased, 7.5f, 1e-4f) << "OutQuad at half time is 0.75";
  Run(0.5);
  EXPECT_EQ(linear, 10);
  EXPECT_EQ(eased, 10);
}

TEST_F(TweenTest, AtTimeScaleZeroScaledStaysAndUnscaledCompletes) {
  int scaledDone = 0, unscaledDone = 0;
  float scaled = 0, unscaled = 0;
  Tween s = tweens.Number(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).OnComplete([&] { ++scaledDone; });
  Tween u = tweens.Number(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; })
                .SetUnscaledTime()
                .OnComplete([&] { ++unscaledDone; });
  // The scale is read while stepping, not when a tween is made, so changing it here affects the
  // tweens created above.
  engine.time().timeScale = 0;
  Run(1);
  EXPECT_EQ(unscaledDone, 1);
  EXPECT_EQ(unscaled, 1);
  EXPECT_FALSE(u.IsActive()) << "auto-kill after completion";
  EXPECT_EQ(scaledDone, 0);
  EXPECT_EQ(scaled, 0) << "the scaled tween wrote its start value and stood still";
  EXPECT_TRUE(s.IsPlaying());
  engine.time().timeScale = 1;
  // No scaled time passed while the scale was 0, so the tween still needs its full half second.
  Run(0.5);
  EXPECT_EQ(scaledDone, 1);
  EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, TimeScaleSlowsScaledTweens) {
  float v = 0;
  tweens.Number(0.0f, 1.0f, 1, [&](float x) { v = x; }).SetEase(Ease::Linear);
  engine.time().timeScale = 0.1f;
  // 5 s at a scale of 0.1 is 0.5 s of scaled time, half of the tween's duration.
  Run(5);
  EXPECT_NEAR(v, 0.5f, 1e-4f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  transform.SetLocalPosition({1, 0, 0});
  TweenOf<Vector3> move = tweens.MoveLocal(transform, {3, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  Run(0.25);
  transform.SetLocalPosition({2, 0, 0});  // moved by someone else during the delay
  Run(0.25);
  EXPECT_EQ(transform.localPosition().x, 2) << "still waiting";
  EXPECT_TRUE(move.IsPlaying()) << "the delay counts as playing";
  Run(0.5);
  // Half of the way from 2 to 3. Had the start been read when the tween was made, it would run
  // from 1 to 3 and stand at 2 here.
  EXPECT_NEAR(transform.localPosition().x, 2.5f, 1e-4f) << "from the position when the delay ended";
  EXPECT_NEAR(move.startValue().x, 2, 1e-6f);
  Run(0.5);
  EXPECT_NEAR(transform.localPosition().x, 3, 1e-6f);
}

TEST_F(TweenTest, RestartOfAKeptTweenSnapsBackAndWaitsTheDelayAgain) {
  float v = -1;
  int completed = 0;
  Tween t = tweens.Number(0.0f, 1.0f, 0.5f, [&](float x) { v = x; })
                .SetDelay(0.25f)
                .SetEase(Ease::Linear)
                .SetAutoKill(false)
                .OnComplete([&] { ++completed; });
  // 0.25 s of delay and 0.5 s of movement end exactly here.
  Run(0.75);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  Run(1);
  EXPECT_EQ(completed, 1) << "a finished kept tween does nothing more";

  t.Restart();
  EXPECT_EQ(v, 0) << "restart writes the start value at once";
  EXPECT_TRUE(t.IsPlaying());
  Run(0.25);
  EXPECT_EQ(v, 0) << "the delay runs again";
  Run(0.25);
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  Run(0.25);
  EXPECT_EQ(completed, 2);

  // The same quarter second that was spent waiting after the first restart now brings the value to
  // half.
  t.Restart(false);  // without the delay
  Run(0.25);
  EXPECT_NEAR(v, 0.5f, 1e-4f);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompletion) {
  GameObject& other = engine.world().CreateObject("other");
  int completed = 0;
  TweenOf<Vector3> scale = tweens.Scale(transform, 2.0f, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  TweenOf<Vector3> move = tweens.MoveLocal(transform, {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  float otherValue = 0;
  // Belongs to another object and lasts 1 s. Only 0.75 s pass in this test, so it is still running
  // at the last check unless a kill reaches it by mistake.
  Tween kept = tweens.To<float>(other.transform(), [] { return 0.0f; }, [&](float v) { otherValue = v; }, 1, 1);
  Run(0.5);

  // Both tweens target the transform, yet killing by the object finds them: an object stands for
  // its components too.
  EXPECT_EQ(tweens.KillTarget(object, false), 2);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_NEAR(transform.localScale().x, 1.5f, 1e-4f) << "left where it was";
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(kept.IsActive()) << "other targets keep their tweens";

  tweens.Scale(transform, 3.0f, 1).OnComplete([&] { ++completed; });
  tweens.MoveLocal(transform, {5, 0, 0}, 1).SetLoops(-1).OnComplete([&] { ++completed; });
  Run(0.25);
  // The count covers both tweens, although just the one with an end is completed first.
  EXPECT_EQ(tweens.KillTarget(object, true), 2);
  EXPECT_EQ(transform.localScale().x, 3) << "completed to its end value";
  EXPECT_EQ(completed, 1) << "an endless tween is killed without completing";
  EXPECT_EQ(tweens.KillTarget(object, true), 0);
  EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenTest, KillByComponentTargetLeavesTheObjectsOtherTweens) {
  TweenOf<Vector3> scale = tweens.Scale(transform, 2.0f, 1);
  Tween onObject = tweens.Number(0.0f, 1.0f, 1, [](float) {}).SetTarget(object);
  // The narrower direction: a component matches tweens made on it, but not one whose target is the
  // object itself.
  EXPECT_EQ(tweens.KillTarget(transform), 1);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_TRUE(onObject.IsActive());
  EXPECT_EQ(tweens.FindByTarget(object).size(), 1u);
}

TEST_F(TweenTest, YoyoLoopsRunEverySecondLoopBackwards) {
  float v = -1;
  int completed = 0;
  Tween t = tweens.Number(0.0f, 1.0f, 1, [&](float x) { v = x; })
                .SetEase(Ease::InQuad)
                .SetLoops(2, LoopType::Yoyo)
                .OnComplete([&] { ++completed; });
  Run(0.25);
  // InQuad squares the time: 0.25 * 0.25 = 0.0625.
  EXPECT_NEAR(v, 0.0625f, 1e-4f);
  Run(1);  // 1.25 s: a quarter back from the end, ease mirrored
  // The way back runs the same curve in reverse: 0.25 s into the second loop is time 0.75, and
  // 0.75 squared is 0.5625. Easing afresh from the end would give 1 - 0.0625 = 0.9375.
  EXPECT_NEAR(v, 0.5625f, 1e-4f);
  Run(0.5);
  EXPECT_NEAR(v, 0.0625f, 1e-4f);
  Run(0.25);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(v, 0) << "an even number of yo-yo loops ends at the start";
  EXPECT_FALSE(t.IsActive());

  float r = -1;
  tweens.Number(0.0f, 1.0f, 1, [&](float x) { r = x; }).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
  Run(2.5);
  // Restart loops jump back to 0, so 2.5 s is the middle of the third loop, and the tween later
  // ends at 1.
  EXPECT_NEAR(r, 0.5f, 1e-4f);
  Run(0.5);
  EXPECT_EQ(r, 1);
}

TEST_F(TweenTest, EndlessYoyoNeverCompletes) {
  float v = 0;
  int completed = 0;
  Tween t = tweens.Number(0.0f, 20.0f, 0.3f, [&](float x) { v = x; })
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&] { ++completed; });
  Run(30);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(t.Loops(), -1);
  // 30 s is exactly 100 loops: an even count, so at the start again.
  EXPECT_NEAR(v, 0, 1e-3f);
  // Nine more frames are half of an 18-frame loop, so the value is halfway up to 20.
  Run(0.15);
  EXPECT_NEAR(v, 10, 1e-3f);
}

TEST_F(TweenTest, PlayBackwardsReturnsAKeptTweenToItsStart) {
  // Kept after completion, since PlayBackwards needs a tween that is still there.
  TweenOf<Vector3> t = tweens.MoveLocal(transform, {2, 0, 0}, 1).SetEase(Ease::Linear).SetAutoKill(false);
  Run(1);
  EXPECT_TRUE(t.IsComplete());
  t.PlayBackwards();
  EXPECT_TRUE(t.IsBackwards());
  EXPECT_TRUE(t.IsPlaying());
  Run(0.25);
  EXPECT_NEAR(transform.localPosition().x, 1.5f, 1e-4f);
  // Longer than the 0.75 s left, to show that the tween stops at its start and does not run past
  // it.
  Run(1);
  EXPECT_EQ(transform.localPosition().x, 0);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive()) << "reaching the start does not kill";
  t.PlayForward();
  // Playing forward begins at the start reached above, so half a second gives half of 2.
  Run(0.5);
  EXPECT_NEAR(transform.localPosition().x, 1, 1e-4f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  float v = 0;
  Tween t = tweens.Number(0.0f, 1.0f, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).Pause();
  Run(0.5);
  EXPECT_EQ(v, 0) << "a tween made paused writes nothing";
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  // Time spent paused does not count: after 0.5 s on hold the tween begins from zero.
  Run(0.25);
  EXPECT_NEAR(v, 0.25f, 1e-4f);
  t.Pause();
  Run(1);
  EXPECT_NEAR(v, 0.25f, 1e-4f);
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, ChangedValuesThenRestartReplayOneTween) {
  // A counter that owns one tween and replays it for every change.
  int shown = -1;
  TweenOf<int> count = tweens.Count(0, 100, 0.5f, [&](int v) { shown = v; }).SetAutoKill(false).SetEase(Ease::Linear);
  Run(0.25);
  EXPECT_EQ(shown, 50);
  count.Pause();
  // New values alone do not rewind the tween. The Restart that follows does, and writes the new
  // start of 50 at once.
  count.ChangeValues(50, 200);
  count.Restart();
  EXPECT_EQ(shown, 50);
  Run(0.25);
  // Halfway from 50 to 200.
  EXPECT_EQ(shown, 125);
  // Changed in mid-run without a restart: the elapsed time and the start value stay, and the
  // remaining 0.25 s lead to the new end.
  count.ChangeEndValue(300);
  Run(0.25);
  EXPECT_EQ(shown, 300);
  EXPECT_EQ(count.startValue(), 50);
  EXPECT_EQ(count.endValue(), 300);
  // Copying to a plain Tween drops the static value type. As<T> recovers it if T is the type the
  // tween was made with.
  Tween plain = count;
  EXPECT_TRUE(plain.As<int>().IsActive());
  EXPECT_FALSE(plain.As<float>().IsActive()) << "typed access to another value type is empty";
}

TEST_F(TweenTest, CountReportsTheNearestWholeNumberAtEveryUpdate) {
  std::vector<int> seen;
  tweens.Count(0, 10, 0.1f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Run(0.1);
  // 6 frames: 1.67, 3.33, 5, 6.67, 8.33, 10
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 5, 7, 8, 10}));
  std::vector<int> same;
  tweens.Count(100, 100, 0.5f, [&](int v) { same.push_back(v); });
  Run(0.5);
  // 0.5 s is 30 frames, so the callback runs on every frame even though the number never changes.
  EXPECT_EQ(same.size(), 30u);
  EXPECT_EQ(same.back(), 100);
}

TEST_F(TweenTest, IdsFindAndKillGroups) {
  int bar = 0;
  // The address serves as the id and the object behind it is not used, so an owner can group its
  // tweens without inventing a name.
  const void* widget = &bar;
  tweens.Number(0.0f, 1.0f, 1, [](float) {}).SetId(TweenId::Of(widget));
  tweens.Number(0.0f, 1.0f, 1, [](float) {}).SetId(TweenId::Of(widget));
  Tween named = tweens.Number(0.0f, 1.0f, 1, [](float) {}).SetId("zoom");
  Tween numbered = tweens.Number(0.0f, 1.0f, 1, [](float) {}).SetId(7);
  EXPECT_EQ(tweens.FindById(TweenId::Of(widget)).size(), 2u);
  EXPECT_EQ(tweens.FindById("zoom").front(), named);
  EXPECT_EQ(tweens.Kill(TweenId::Of(widget)), 2);
  EXPECT_EQ(tweens.Kill(TweenId::Of(widget)), 0);
  EXPECT_EQ(tweens.Kill(TweenId()), 0) << "the empty id names nothing";
  EXPECT_TRUE(named.IsActive());
  EXPECT_EQ(tweens.Kill(7), 1);
  EXPECT_FALSE(numbered.IsActive());
  // Four tweens were made, two killed by pointer and one by number, which leaves the one named
  // "zoom".
  EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenQuietly) {
  GameObject& doomed = engine.world().CreateObject("doomed");
  int updates = 0, completed = 0;
  Tween t = tweens.MoveLocal(doomed.transform(), {1, 1, 0}, 1)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completed; });
  Run(0.1);
  int before = updates;
  engine.world().Destroy(doomed);
  Run(1);
  // Updates stop with the target, and the tween ends without the completion callback, which might
  // otherwise act on an object that no longer exists.
  EXPECT_EQ(updates, before);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(t.IsActive());
  t.Restart();  // commands on a dead handle do nothing
  t.Kill(true);
  EXPECT_EQ(completed, 0);
}

// A tween that stands idle, paused or kept complete, holds its callbacks and
// whatever they capture: it must die with its target as a playing one does,
// or every destroyed object that had one leaves it behind for good.
TEST_F(TweenTest, IdleTweensDieWithTheirTarget) {
  struct Case {
    const char* name;
    bool pause;     // paused before it ends
    bool keep;      // auto-kill off, run to its end
  };
  // The first tween is paused at 0.1 s of its 0.2 s, the second runs past its end and is kept, the
  // third is paused midway with auto-kill off.
  for (const Case& c : {Case{"paused", true, false}, Case{"kept complete", false, true},
                        Case{"kept and paused", true, true}}) {
    SCOPED_TRACE(c.name);
    GameObject& doomed = engine.world().CreateObject("doomed");
    // Taken again on each pass, so a tween left over from one case cannot hide in the next one's
    // count.
    const size_t before = tweens.activeCount();
    Tween t = tweens.MoveLocal(doomed.transform(), {1, 1, 0}, 0.2f).SetAutoKill(!c.keep);
    Run(c.pause ? 0.1 : 0.5);
    if (c.pause) t.Pause();
    Run(0.1);
    // Ensures that the idle tween outlived extra frames, so its end below can be put down to the
    // destroyed target.
    ASSERT_TRUE(t.IsActive()) << "idle, not dead, while its target lives";
    engine.world().Destroy(doomed);
    Run(0.1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.activeCount(), before);
  }
}

TEST_F(TweenTest, CallbacksMayKillRestartAndCreateTweens) {
  int completions = 0;
  // Declared before it is assigned because the completion callback captures it by reference and
  // restarts the tween through it.
  Tween self;
  self = tweens.Number(0.0f, 1.0f, 0.1f, [](float) {}).SetAutoKill(false).OnComplete([&] {
    // The first and second completions restart and the third does not: three runs of 0.1 s, well
    // within the second below.
    if (++completions < 3) self.Restart();
  });
  Tween killer = tweens.Number(0.0f, 1.0f, 1, [](float) {});
  // Kills the tween while its own update is still in progress.
  killer.OnUpdate([&] { killer.Kill(); });
  Tween spawned;
  tweens.Number(0.0f, 1.0f, 0.05f, [](float) {}).OnComplete([&] {
    spawned = tweens.Number(0.0f, 1.0f, 0.05f, [](float) {});
  });
  Run(1);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(killer.IsActive());
  EXPECT_FALSE(spawned.IsActive()) << "the tween made in a callback ran and finished";
  // A handle that was never assigned is inactive too, so this checks that the callback really
  // stored a tween.
  EXPECT_TRUE(spawned.ref().system != 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnce) {
  int completed = 0;
  TweenOf<Vector3> t = tweens.Scale(transform, 2.0f, 1).SetDelay(5).OnComplete([&] { ++completed; });
  // Takes effect at once, with no engine step and in spite of the 5 s delay. Auto-kill then ends
  // the tween, which makes the second call harmless.
  t.Complete();
  EXPECT_EQ(transform.localScale().x, 2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  t.Complete();
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RotationTurnsTheShortWayAndScaleXLeavesOtherAxes) {
  transform.SetLocalEulerAngles({0, 0, 350});
  tweens.RotateLocal(transform, {0, 0, 10}, 1).SetEase(Ease::Linear);
  transform.SetLocalScale({1, 3, 1});
  tweens.ScaleX(transform, 0, 0.5f).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(transform.localEulerAngles().z, 0, 1e-2f) << "350 -> 10 crosses 0, not 180";
  EXPECT_NEAR(transform.localScale().x, 0, 1e-6f);
  EXPECT_EQ(transform.localScale().y, 3);
}

TEST_F(TweenTest, FadeMovesOnlyAlphaOfAColourOthersChange) {
  Color colour{1, 0, 0, 1};
  // The setter receives a whole colour, so on each update the fade has to read the current one and
  // replace its alpha. Writing back a colour stored at the start would undo the green set below.
  tweens.Fade(transform, [&] { return colour; }, [&](Color c) { colour = c; }, 0, 1).SetEase(Ease::Linear);
  Run(0.5);
  colour.g = 1;  // someone else tints meanwhile
  Run(0.25);
  EXPECT_NEAR(colour.a, 0.25f, 1e-4f);
  EXPECT_EQ(colour.g, 1) << "the fade keeps the current colour";
  EXPECT_EQ(colour.r, 1);
}

TEST_F(TweenTest, CurveEaseReplacesTheEaseType) {
  float v = 0;
  // Up to 1 and back to 0 over the curve's 2 s span, stretched over the tween.
  AnimationCurve upAndDown({{0, 0, 2, 2}, {1, 1, 0, 0}, {2, 0, -2, -2}});
  tweens.Number(0.0f, 10.0f, 0.5f, [&](float x) { v = x; }).SetEase(upAndDown);
  Run(0.25);
  // Half of the tween maps to curve time 1, where the curve is at its peak of 1, giving the full
  // 10.
  EXPECT_NEAR(v, 10, 1e-3f);
  Run(0.25);
  // The last value comes from the curve's end, which is 0, not from the tween's end value of 10.
  EXPECT_NEAR(v, 0, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
  float v = 0;
  int completed = 0;
  tweens.Number(0.0f, 4.0f, 0, [&](float x) { v = x; }).OnComplete([&] { ++completed; });
  engine.Step();
  EXPECT_EQ(v, 4);
  EXPECT_EQ(completed, 1);
}

TEST(TweenHandleTest, HandleOutlivingItsEngineReadsAsDead) {
  Tween kept;
  {
    Engine engine;
    auto& tweens = engine.Service<TweenSystem>();
    kept = tweens.Number(0.0f, 1.0f, 1, [](float) {});
    EXPECT_TRUE(kept.IsActive());
  }
  Engine next;
  auto& tweens = next.Service<TweenSystem>();
  Tween fresh = tweens.Number(0.0f, 1.0f, 1, [](float) {});
  // Equal slots make this a real test: a handle that compared slots alone would take the new tween
  // for its own, and the Kill below would end it.
  EXPECT_EQ(fresh.ref().slot, kept.ref().slot) << "same slot in a new system";
  EXPECT_FALSE(kept.IsActive());
  kept.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace qm
