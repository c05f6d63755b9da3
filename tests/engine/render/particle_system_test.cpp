// Particles on the scaled clock: emission by rate and bursts, lifetimes,
// gravity, stopping, looping and drawing.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "render_fixture.h"

namespace qm::test {
namespace {

// Steps particle systems on the engine's clock, 60 frames to the second, and checks counts, motion
// and pixels. Still() supplies a quiet baseline with no speed, no rate and no automatic start, so
// each test switches on just the behaviour it measures. Add copies those settings into a new
// system, which the test then starts with Play or feeds directly through Emit.
class ParticleTest : public RenderFixture {
 protected:
  ParticleSystem& Add(const ParticleSettings& settings) {
    GameObject& obj = engine.world().CreateObject("Particles");
    ParticleSystem& ps = obj.AddComponent<ParticleSystem>();
    ps.settings() = settings;
    return ps;
  }
  static ParticleSettings Still() {
    ParticleSettings s;
    s.startSpeed = 0;
    s.startLifetime = 1;
    s.rateOverTime = 0;
    s.playOnAwake = false;
    s.startSize = 0.5f;
    return s;
  }
};

TEST_F(ParticleTest, RateEmitsOverScaledTimeOnly) {
  ParticleSettings s = Still();
  s.rateOverTime = 30;
  // A life of 10 s outlasts the whole test, so the count equals the number emitted: 30 per second
  // for one second.
  s.startLifetime = 10;
  ParticleSystem& ps = Add(s);
  ps.Play();
  engine.StepFrames(60);  // one second
  EXPECT_NEAR(ps.particleCount(), 30, 1);
  engine.time().timeScale = 0;
  engine.StepFrames(60);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
}

TEST_F(ParticleTest, BurstsFireAtTheirTimesAndAgainEachLoop) {
  ParticleSettings s = Still();
  s.duration = 1;
  // A life of 0.1 s is six frames, so the burst at 0 is gone before the one at 0.5 s and the peak
  // is 4, not 7. The bursts are listed out of time order on purpose of the check: their order must
  // not matter.
  s.startLifetime = 0.1f;
  s.bursts = {{0.5f, 4}, {0, 3}};
  ParticleSystem& ps = Add(s);
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 3);  // the burst at 0 goes off at once
  int most = 0;
  for (int i = 0; i < 40; ++i) {
    engine.Step();
    most = std::max(most, ps.particleCount());
  }
  EXPECT_EQ(most, 4);
  // With the 40 frames before, this makes 61, or about 1.02 s, so the new cycle's first burst is
  // still alive.
  engine.StepFrames(21);  // past 1 s: the cycle starts again
  EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(ParticleTest, OneShotEndsWhenItsLastParticleDies) {
  ParticleSettings s = Still();
  s.loop = false;
  s.duration = 0.2f;
  s.bursts = {{0, 5}};
  s.startLifetime = 0.5f;
  ParticleSystem& ps = Add(s);
  ps.Play();
  engine.StepFrames(15);  // 0.25 s: emission over, particles alive
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  // Now 35 frames, about 0.58 s, have passed, which is beyond the 0.5 s life of particles born at
  // 0.
  engine.StepFrames(20);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleTest, StopLetsParticlesFinishUnlessCleared) {
  ParticleSettings s = Still();
  s.bursts = {{0, 6}};
  ParticleSystem& ps = Add(s);
  ps.Play();
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 6);
  // Half a second is less than the 1 s life, so all six must still be there.
  engine.StepFrames(30);
  EXPECT_EQ(ps.particleCount(), 6);
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, SpeedDirectionAndGravityMoveParticles) {
  ParticleSettings s = Still();
  s.startSpeed = 2;
  s.spread = 0;
  s.direction = {1, 0};
  s.gravityModifier = 1;
  s.bursts = {{0, 1}};
  ParticleSystem& ps = Add(s);
  ps.Play();
  ps.Simulate(0.5f);
  ASSERT_EQ(ps.particleCount(), 1);
  const ParticleSystem::Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
  // Velocity is updated before position, in one step of 0.5 s: -4.905 * 0.5 gives about -2.45.
  // Splitting the time into smaller steps would approach -1.23 and fail this check.
  EXPECT_LT(p.position.y, -2.0f);
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  ParticleSettings s = Still();
  s.maxParticles = 5;
  ParticleSystem& ps = Add(s);
  ps.Play();
  ps.Emit(20);
  EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  ParticleSettings s = Still();
  s.startSpeed = {1, 4};
  s.shapeRadius = 1;
  ParticleSystem& a = Add(s);
  ParticleSystem& b = Add(s);
  a.SetRandomSeed(42);
  b.SetRandomSeed(42);
  // The systems emit one after the other, so equal results also show that neither draws from the
  // other's generator.
  a.Emit(5);
  b.Emit(5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
  }
}

TEST_F(ParticleTest, SystemsTakeTheirSeedsFromTheCosmeticStreamAlone) {
  ParticleSettings s = Still();
  s.startSpeed = {1, 4};
  s.shapeRadius = 1;
  // Copies of the two generators freeze their state; if either stream had been drawn from
  // meanwhile, its next number would differ from the copy's.
  const Random battle = engine.random(RandomStream::Battle);
  const Random game = engine.random(RandomStream::Game);
  ParticleSystem& a = Add(s);
  ParticleSystem& b = Add(s);
  a.Emit(3);
  b.Emit(3);
  EXPECT_NE(a.particles()[0].position, b.particles()[0].position) << "each system its own pattern";
  Random battleAfter = battle, gameAfter = game;
  EXPECT_EQ(engine.random(RandomStream::Battle).NextU64(), battleAfter.NextU64());
  EXPECT_EQ(engine.random(RandomStream::Game).NextU64(), gameAfter.NextU64());
}

TEST_F(ParticleTest, ParticlesDrawInTheirColourOverLife) {
  ParticleSettings s = Still();
  s.startColor = Color::Red();
  s.colorOverLifetime.keys = {{0, Color::White()}, {1, Color{1, 1, 1, 0}}};
  ParticleSystem& ps = Add(s);
  ps.SetSprite(catalogue->Find("White"));
  ps.transform().SetPosition({1, 1, 0});
  ps.Emit(1);
  Frame();  // one frame old
  // After one frame of a 60-frame life alpha is about 0.98, so red reads about 251. Green stays 0
  // because the life colour multiplies the start colour.
  EXPECT_GT(AtWorld({1, 1}).r, 245);
  EXPECT_EQ(AtWorld({1, 1}).g, 0);
  EXPECT_EQ(AtWorld({1.4f, 1}), kBlack);  // half a unit wide
  engine.StepFrames(29);                   // half its life: half faded
  EXPECT_NEAR(AtWorld({1, 1}).r, 128, 10);
}

}  // namespace
}  // namespace qm::test
