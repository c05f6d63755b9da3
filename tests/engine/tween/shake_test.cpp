// Position and rotation shakes: bounded by their strength, fading, back home at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/shake.h"
#include "engine/tween/tween_system.h"

namespace qm {
namespace {

// Tests shakes at two levels. First the bare path: MakeShakePath draws random offsets between two
// rests at zero, and SampleShakePath reads the path at a fraction from 0 to 1. Then the tweens
// that move or turn a Transform while the engine is stepped frame by frame. Fixed seeds make each
// run repeatable, and the last tests check which random stream the shakes draw from and that equal
// seeds give equal motion.
EngineConfig Seeded(uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  return config;
}

TEST(ShakePathTest, StartsAndEndsAtZeroWithVibratoPointsWithinStrength) {
  Random random(7);
  ShakeSettings s{.duration = 0.5f, .strength = {2, 1, 0}, .vibrato = 10, .randomness = 90};
  std::vector<Vector3> path = MakeShakePath(s, random, false);
  ASSERT_EQ(path.size(), 5u + 2u) << "vibrato 10 over 0.5 s: 5 offsets between the two rests";
  EXPECT_EQ(path.front(), Vector3{});
  EXPECT_EQ(path.back(), Vector3{});
  for (size_t i = 1; i + 1 < path.size(); ++i) {
    // Fading: the i-th of 5 offsets reaches at most (6 - i) / 5 of the strength on each axis.
    float fade = float(6 - i) / 5.0f;
    // Strength is 2 on x and 1 on y, so the limits shrink from 2 and 1 at the first offset to 0.4
    // and 0.2 at the fifth.
    EXPECT_LE(std::fabs(path[i].x), 2 * fade + 1e-5f) << i;
    EXPECT_LE(std::fabs(path[i].y), 1 * fade + 1e-5f) << i;
    EXPECT_EQ(path[i].z, 0) << "position shakes stay in the plane";
  }
  EXPECT_EQ(SampleShakePath(path, 0), Vector3{});
  EXPECT_EQ(SampleShakePath(path, 1), Vector3{});
  // Seven points make six equal segments, so one sixth of the way lands exactly on the second
  // point.
  EXPECT_EQ(SampleShakePath(path, 1.0f / 6.0f), path[1]);
}

TEST(ShakePathTest, ZeroRandomnessSwingsStraightBackAndForth) {
  Random random(3);
  ShakeSettings s{.duration = 1, .strength = {1, 1, 0}, .vibrato = 4, .randomness = 0, .fadeOut = false};
  std::vector<Vector3> path = MakeShakePath(s, random, false);
  ASSERT_EQ(path.size(), 6u);
  // Starts at 2 because each offset is compared with the one before it, and path[0] is the rest at
  // zero.
  for (size_t i = 2; i + 1 < path.size(); ++i) {
    EXPECT_NEAR(path[i].x, -path[i - 1].x, 1e-4f);
    EXPECT_NEAR(path[i].y, -path[i - 1].y, 1e-4f);
    // Strength {1, 1} gives a length of 1, not the square root of 2: it scales the axes of a unit
    // direction.
    EXPECT_NEAR(Vector2(path[i].xy()).Magnitude(), 1, 1e-4f) << "no fade-out: full strength each time";
  }
}

TEST(ShakePathTest, SnappingRoundsOffsetsToWholeUnits) {
  Random random(11);
  ShakeSettings s{.duration = 1, .strength = {3, 3, 0}, .snapping = true};
  for (const Vector3& p : MakeShakePath(s, random, false)) {
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
  }
}

class ShakeTest : public ::testing::Test {
 protected:
  // Must stay the first member: the two references below are initialised from it.
  Engine engine{Seeded(42)};
  TweenSystem& tweens = engine.AddService(std::make_unique<TweenSystem>());
  Transform& camera = engine.world().CreateObject("camera").transform();
};

TEST_F(ShakeTest, PositionShakeMovesAroundTheStartAndReturnsToIt) {
  camera.SetLocalPosition({5, 2, -10});
  int completed = 0;
  tweens.ShakePosition(camera, 0.5f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  float largest = 0;
  // Half a second is 30 frames. The loop stops one short, so the Step after it is the one that
  // completes the shake.
  for (int i = 0; i < 29; ++i) {
    engine.Step();
    Vector3 offset = camera.localPosition() - Vector3{5, 2, -10};
    largest = std::max(largest, Vector2(offset.xy()).Magnitude());
    EXPECT_EQ(offset.z, 0);
    EXPECT_LE(std::fabs(offset.x), 0.2f + 1e-5f);
    EXPECT_LE(std::fabs(offset.y), 0.2f + 1e-5f);
  }
  EXPECT_GT(largest, 0.05f) << "it did shake";
  engine.Step();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(camera.localPosition(), (Vector3{5, 2, -10}));
}

TEST_F(ShakeTest, RotationShakeAboutZLoopsUntilKilledWithoutCompleting) {
  Quaternion start = Quaternion::Euler(0, 0, 30);
  camera.SetLocalRotation(start);
  int completed = 0;
  // Each loop lasts 18 frames, so the 90 frames below cover five of them, and a completion at a
  // loop's end would show in the counter.
  Tween shake = tweens.ShakeRotation(camera, 0.3f, {0, 0, 1}).SetLoops(-1).OnComplete([&] { ++completed; });
  float largest = 0;
  for (int i = 0; i < 90; ++i) {
    engine.Step();
    Vector3 e = camera.localEulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    // Starting at 30 degrees keeps a swing of 1 degree well away from the point where Euler angles
    // wrap.
    float dz = std::fabs(e.z - 30);
    EXPECT_LE(dz, 1 + 1e-3f) << "strength 1 degree";
    largest = std::max(largest, dz);
  }
  EXPECT_GT(largest, 0.2f);
  EXPECT_TRUE(shake.IsPlaying());
  // Asks for completion, but an endless tween has no end to jump to: it is counted as killed and
  // its callback stays silent.
  EXPECT_EQ(tweens.KillTarget(camera, true), 1);
  EXPECT_EQ(completed, 0);
}

TEST_F(ShakeTest, AShakeDrawsOnlyFromTheCosmeticStream) {
  // Copies, not references: they keep each stream's state from before the shakes, so its next
  // number can be compared afterwards.
  const Random battle = engine.random(RandomStream::Battle);
  const Random game = engine.random(RandomStream::Game);
  const Random cosmetic = engine.random(RandomStream::Cosmetic);
  tweens.ShakePosition(camera, 0.5f, 1.0f);
  tweens.ShakeRotation(camera, 0.5f, {0, 0, 5});
  engine.StepFrames(10);
  Random b = battle, g = game, c = cosmetic;
  EXPECT_EQ(engine.random(RandomStream::Battle).NextU64(), b.NextU64());
  EXPECT_EQ(engine.random(RandomStream::Game).NextU64(), g.NextU64());
  EXPECT_NE(engine.random(RandomStream::Cosmetic).NextU64(), c.NextU64()) << "the shakes drew";
}

TEST(ShakeSeedTest, TheSameSeedShakesTheSameWay) {
  auto run = [] {
    Engine engine{Seeded(99)};
    auto& tweens = engine.Service<TweenSystem>();
    Transform& t = engine.world().CreateObject("c").transform();
    tweens.ShakePosition(t, 1, 1.0f);
    // Stops at frame 17 of 60, in mid-shake. A finished shake would be back at its start whatever
    // the seed.
    engine.StepFrames(17);
    return t.localPosition();
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace qm
