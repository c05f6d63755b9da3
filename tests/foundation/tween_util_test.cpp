// One reusable tween per transform, on the engine's tween system.
#include "foundation/tween_util.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"

namespace qm {
namespace {

class TweenUtilTest : public ::testing::Test {
 protected:
  // The returned factory counts its calls in made, which shows whether Play built a tween or
  // reused the stored one. It holds the fixture and the transform by reference, so both must
  // outlive it.
  std::function<TweenOf<Vector3>()> MoveFactory(Transform& t) {
    return [this, &t] {
      ++made;
      return tweens.MoveLocal(t, {10, 0, 0}, 1.0f);
    };
  }
  Engine engine;
  // This reference and bar both point into the engine, so engine has to be declared above them.
  TweenSystem& tweens = engine.Service<TweenSystem>();
  Transform& bar = engine.world().CreateObject("Bar").transform();
  int made = 0;
};

TEST_F(TweenUtilTest, TheSecondPlayWithoutRestartLeavesTheRunningTweenAlone) {
  auto first = TweenUtil::Play<TweenOf<Vector3>>(bar, MoveFactory(bar), false);
  // Half of the one-second move, so the tween is still running when Play is called again.
  engine.StepSeconds(0.5);
  float halfway = bar.localPosition().x;
  EXPECT_GT(halfway, 0);
  auto second = TweenUtil::Play<TweenOf<Vector3>>(bar, MoveFactory(bar), false);
  EXPECT_EQ(first, second);
  EXPECT_EQ(made, 1);
  engine.Step();
  EXPECT_GT(bar.localPosition().x, halfway) << "not restarted";
  EXPECT_TRUE(TweenUtil::IsPlaying(bar));
}

TEST_F(TweenUtilTest, AFinishedTweenIsKeptAndReplayedByTheNextPlay) {
  auto tween = TweenUtil::Play<TweenOf<Vector3>>(bar, MoveFactory(bar));
  // Runs past the tween's one second, so it has ended at x = 10.
  engine.StepSeconds(1.2);
  EXPECT_FLOAT_EQ(bar.localPosition().x, 10);
  EXPECT_TRUE(TweenUtil::IsTween(bar)) << "kept after it finished";
  EXPECT_FALSE(TweenUtil::IsPlaying(bar));
  // Passing false protects a running tween only. This one has ended, so it starts over from the
  // stored entry and the factory is not called again.
  EXPECT_EQ(TweenUtil::Play<TweenOf<Vector3>>(bar, MoveFactory(bar), false), tween) << "not playing: restarted";
  engine.Step();
  EXPECT_LT(bar.localPosition().x, 10);
  EXPECT_EQ(made, 1);
  // Needs no factory because the entry already holds the tween.
  TweenUtil::PlayBackwards<TweenOf<Vector3>>(bar);
  EXPECT_TRUE(tween.IsBackwards());
  TweenUtil::Pause(bar);
  EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenUtilTest, PlayAfterKillBuildsANewTween) {
  auto first = TweenUtil::Play<TweenOf<Vector3>>(bar, MoveFactory(bar));
  // Kill ends the tween and also removes the entry, which is why the next Play has to call the
  // factory again.
  TweenUtil::Kill(bar);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(TweenUtil::IsTween(bar));
  EXPECT_FALSE(TweenUtil::IsPlaying(bar));
  auto second = TweenUtil::Play<TweenOf<Vector3>>(bar, MoveFactory(bar));
  EXPECT_NE(first, second);
  EXPECT_EQ(made, 2);
}

TEST_F(TweenUtilTest, ATweenOfAnotherKindReplacesTheOldOne) {
  auto move = TweenUtil::Play<TweenOf<Vector3>>(bar, MoveFactory(bar));
  float value = 0;
  // The stored tween moves a Vector3 and cannot serve as a float tween, so Play stops it and
  // stores the new one under the same transform.
  auto number = TweenUtil::Play<TweenOf<float>>(bar, [&] { return tweens.Number(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }); });
  EXPECT_FALSE(move.IsActive()) << "the old tween is stopped";
  EXPECT_TRUE(number.IsActive());
  EXPECT_EQ(TweenUtil::GetTween<TweenOf<float>>(bar), number);
  // Asking for a kind that does not match the entry gives an inactive handle.
  EXPECT_FALSE(TweenUtil::GetTween<TweenOf<Vector3>>(bar).IsActive());
  EXPECT_EQ(TweenUtil::GetTween(bar), Tween(number)) << "the plain kind takes any";
}

TEST_F(TweenUtilTest, WithoutEntryOrFactoryNothingHappens) {
  EXPECT_FALSE(TweenUtil::IsPlaying(bar));
  // With no stored tween and no factory, Play has nothing to start and returns an inactive handle.
  EXPECT_FALSE(TweenUtil::Play<Tween>(bar).IsActive());
  TweenUtil::Pause(bar);
  TweenUtil::Kill(bar);
}

TEST_F(TweenUtilTest, EntriesOfDestroyedTransformsAreDropped) {
  for (int i = 0; i < 200; ++i) {
    Transform& t = engine.world().CreateObject("Toast").transform();
    TweenUtil::Play<TweenOf<Vector3>>(t, MoveFactory(t));
    // The transform dies while its tween is still running, which leaves an entry whose owner is
    // gone.
    engine.world().DestroyImmediate(t.gameObject());
  }
  TweenUtil::Play<TweenOf<Vector3>>(bar, MoveFactory(bar));
  EXPECT_TRUE(TweenUtil::IsTween(bar));
  // The limit is loose on purpose: dead entries need not go at once, but 200 of them must not pile
  // up.
  EXPECT_LT(TweenUtil::RegisteredCount(), 100u) << "the registry does not grow with dead transforms";
  // Two frames give the tween system time to let go of the dead targets' tweens, leaving at most
  // the one on bar.
  engine.StepFrames(2);
  EXPECT_LE(tweens.activeCount(), 1u);
}

}  // namespace
}  // namespace qm
