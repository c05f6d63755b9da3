// Pooled effects and goods flights on templates of the test's own: each
// kind's end, waits on game time, completions that never leak into the next
// use, the line effects, and goods split into parts that add up.
#include "app/effect_manager.h"

#include <gtest/gtest.h>

#include <numeric>

#include "app/animation_player.h"
#include "app/app_components.h"
#include "app/effect_kinds.h"
#include "app/laser_effect.h"
#include "app/lightning_effect.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_components.h"
#include "tests/app/temp_content.h"

namespace qm {
namespace {

// Each test takes an effect from a pool by template name, sets it up, calls OnPlay and steps the
// engine until the copy goes back. A clip's end, a timer, stopped particles or a direct End
// returns it and runs its completion, while DespawnAll returns it without one. The fixture writes
// small templates to temporary content and builds the effect pool from them with two copies each,
// so a test for reuse needs at most two shows to meet the same copy again. GoodsTest adds a log of
// the amounts that flights deliver.
class EffectTest : public ::testing::Test {
 protected:
  EffectTest() {
    // The templates name their components as text, so these types must be registered before the
    // pool builds copies from them.
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterAppComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAnimationComponents(registry);
    auto library = std::make_unique<ClipLibrary>();
    EXPECT_TRUE(library->LoadText(R"({"clips": [{"name": "Burst", "length": 0.5}]})", "clips").ok);
    engine.Service<AnimationSystem>().UseLibrary(std::move(library));
    // Ends 0.7 s after OnPlay: 0.5 s of Burst and then the 0.2 s end delay.
    content.Write("Fx/Clip", R"({"name": "FxClip", "components": [{"type": "ClipPlayer", "clips": ["Burst"]},
        {"type": "AnimationPlayer"}, {"type": "EffectAnimation", "endDelay": 0.2}]})");
    // The duration of 0.3 s is shorter than the 0.5 s clip, so a test can tell which of the two
    // ended the effect.
    content.Write("Fx/Timed", R"({"name": "FxTimed", "components": [{"type": "ClipPlayer", "clips": ["Burst"]},
        {"type": "AnimationPlayer"}, {"type": "EffectAnimation", "duration": 0.3}]})");
    // Emission lasts 0.2 s and a particle lives 0.1 s, so the last one is gone by about 0.3 s.
    // With playOnAwake off, the system waits for OnPlay.
    content.Write("Fx/Particle", R"({"name": "FxParticle", "components": [{"type": "EffectParticle"},
        {"type": "ParticleSystem", "duration": 0.2, "loop": false, "startLifetime": 0.1, "rateOverTime": 20,
         "playOnAwake": false}]})");
    content.Write("Fx/Sprite", R"({"name": "FxSprite", "components": [{"type": "EffectSprite", "duration": 0.4},
        {"type": "SpriteRenderer"}]})");
    // Has neither clip nor duration, so nothing but a call from outside ends it.
    content.Write("Fx/Skeleton", R"({"name": "FxSkeleton", "components": [{"type": "EffectSkeleton"}]})");
    content.Write("Fx/Coin", R"({"name": "MoveCoin", "components": [{"type": "EffectMoverEase", "duration": 0.5,
        "easyType": "Linear"}]})");
    std::string spawners;
    // Each name here must match a template written above. The comma goes before every entry but
    // the first, which keeps the list valid JSON.
    for (const char* t : {"Clip", "Timed", "Particle", "Sprite", "Skeleton", "Coin"})
      spawners += std::string(spawners.empty() ? "" : ",") + R"({"template": "Fx/)" + t + R"(", "preloadAmount": 2})";
    content.Write("Prefab/Pool/EffectPool", R"({"name": "EffectPool", "components": [{"type": "Pool",
        "Name": "EffectPool", "SpawnList": [)" + spawners + "]}]}");
    // Comes after every Write and before InitializePool, which needs the pool's own template and
    // those it lists.
    content.Install(engine);
    engine.world().CreateObject("Pools").AddComponent<PoolManager>().InitializePool(PoolName::Effect);
    pool = PoolManager::EffectPool();
    engine.StepFrames(2);  // past the warm-up showing
  }

  // Asks the pool, not the object's active flag, because a spawned goods mover can be inactive
  // while it waits for take-off.
  bool Idle(const Component& c) const { return !pool->IsSpawned(c); }

  Engine engine;
  testing::TempContent content;
  Pool* pool = nullptr;
  // Initialised before the constructor body creates the pool, so the manager cannot count on a
  // pool being there when it is first fetched.
  EffectManager& effects = EffectManager::Instance();
};

TEST_F(EffectTest, AnUnknownTemplateGivesNullAndSpawnsNothing) {
  EXPECT_EQ(effects.ShowEffect<EffectParticle>("Nothing"), nullptr);
  EXPECT_EQ(effects.ShowEffect<EffectParticle>(""), nullptr);
  EXPECT_EQ(effects.ShowEffect<EffectParticle>("FxSprite"), nullptr) << "a template of another kind";
  // Both preloaded copies are still idle, so the mismatch of kinds did not leave one spawned.
  EXPECT_EQ(pool->Find("FxSprite")->idleCount(), 2u);
}

TEST_F(EffectTest, AnEffectWithADurationReturnsOnGameTimeAndWaitsWhilePaused) {
  int done = 0;
  EffectSprite* sprite = effects.ShowEffect<EffectSprite>("FxSprite", Vector3{2, 3, 0});
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->transform().position(), (Vector3{2, 3, 0}));
  sprite->SetComplete([&] { ++done; }).OnPlay();
  engine.time().timeScale = 0;
  // Five times the template's 0.4 s duration, so a timer on real time would have returned the
  // sprite.
  engine.StepSeconds(2);
  EXPECT_FALSE(Idle(*sprite)) << "frozen at time scale 0";
  engine.time().timeScale = 1;
  engine.StepSeconds(0.45);
  EXPECT_TRUE(Idle(*sprite));
  EXPECT_EQ(done, 1);
}

TEST_F(EffectTest, AnAnimationEffectEndsWithItsClipOrItsDuration) {
  int clipDone = 0, timedDone = 0;
  EffectAnimation* clip = effects.ShowEffect<EffectAnimation>("FxClip");
  EffectAnimation* timed = effects.ShowEffect<EffectAnimation>("FxTimed");
  ASSERT_TRUE(clip && timed);
  clip->SetComplete([&] { ++clipDone; }).OnPlay();
  timed->SetComplete([&] { ++timedDone; }).OnPlay();
  // At 0.35 s the timed effect has passed its 0.3 s. The other one is still inside its clip, then
  // in its end delay at 0.6 s, and back in the pool by 0.8 s.
  engine.StepSeconds(0.35);
  EXPECT_TRUE(Idle(*timed)) << "the clip on its own object does not cancel the duration's wait";
  EXPECT_EQ(timedDone, 1);
  EXPECT_FALSE(Idle(*clip));
  engine.StepSeconds(0.25);
  EXPECT_FALSE(Idle(*clip)) << "the clip ended; the end delay runs";
  engine.StepSeconds(0.2);
  EXPECT_TRUE(Idle(*clip));
  EXPECT_EQ(clipDone, 1);
}

TEST_F(EffectTest, AParticleEffectReturnsOnceItsParticlesStop) {
  int done = 0;
  EffectParticle* fx = effects.ShowEffect<EffectParticle>("FxParticle");
  ASSERT_NE(fx, nullptr);
  fx->SetComplete([&] { ++done; }).OnPlay();
  engine.StepSeconds(0.2);
  EXPECT_FALSE(Idle(*fx));
  // Reaches 0.5 s in total, well past the 0.3 s at which the last particle dies.
  engine.StepSeconds(0.3);
  EXPECT_TRUE(Idle(*fx));
  EXPECT_EQ(done, 1);

  EffectParticle* looping = effects.ShowEffect<EffectParticle>("FxParticle");
  looping->SetLoop(true).OnPlay();
  // More than three times the life of the effect when it does not loop.
  engine.StepSeconds(1);
  EXPECT_FALSE(Idle(*looping)) << "a looping effect waits for its caller";
  looping->End();
  // Checked without a step in between: End returns the copy at once.
  EXPECT_TRUE(Idle(*looping));
}

TEST_F(EffectTest, ASkeletonEffectReturnsOnlyWhenEnded) {
  BaseEffect* fx = effects.ShowEffect<EffectSkeleton>("FxSkeleton");
  ASSERT_NE(fx, nullptr);
  fx->OnPlay();
  engine.StepSeconds(3);
  EXPECT_FALSE(Idle(*fx));
  fx->End();
  // The second call meets a copy that is already idle and must leave it so.
  fx->End();
  EXPECT_TRUE(Idle(*fx));
}

TEST_F(EffectTest, ACompletionNeverFiresOnTheCopysNextUse) {
  int first = 0;
  BaseEffect* fx = effects.ShowEffect<EffectSkeleton>("FxSkeleton");
  fx->SetComplete([&] { ++first; }).OnPlay();
  // Takes the copy back without End, so the completion is still unfired and has to be dropped here
  // or at the next show.
  pool->DespawnAll();  // leaving a battle
  BaseEffect* again = nullptr;
  // Two copies are preloaded, so two shows are enough to get the first one again whichever order
  // the pool hands them out in.
  for (int i = 0; i < 2 && again != fx; ++i) again = effects.ShowEffect<EffectSkeleton>("FxSkeleton");
  ASSERT_EQ(again, fx);
  again->OnPlay();
  again->End();
  EXPECT_EQ(first, 0);

  int ended = 0;
  EffectSprite* sprite = effects.ShowEffect<EffectSprite>("FxSprite");
  sprite->SetComplete([&] { ++ended; }).OnPlay();
  pool->DespawnAll();
  EffectSprite* reused = nullptr;
  for (int i = 0; i < 2 && reused != sprite; ++i) reused = effects.ShowEffect<EffectSprite>("FxSprite");
  ASSERT_EQ(reused, sprite);
  // The old timer had 0.4 s to run and the new one has 5 s. After 0.5 s, only a leftover timer
  // could have returned the copy.
  reused->SetDuration(5).OnPlay();
  engine.StepSeconds(0.5);
  EXPECT_FALSE(Idle(*reused)) << "the earlier use's timer was cancelled with it";
  EXPECT_EQ(ended, 0);
}

TEST_F(EffectTest, LightningRedrawsEveryDrawFrameCalls) {
  GameObject& bolt = engine.world().CreateObject("Bolt");
  LineRenderer& line = bolt.AddComponent<LineRenderer>();
  LightningEffect& lightning = bolt.AddComponent<LightningEffect>();
  // With 3, the first call draws, the next two keep the picture and the fourth draws again, which
  // gives calls 1, 4 and 7.
  lightning.drawFrame = 3;
  lightning.Init();
  EXPECT_FALSE(line.enabled());
  EXPECT_EQ(line.positionCount(), 5);
  std::vector<int> drawnAt;
  Vector3 last{};
  for (int call = 1; call <= 7; ++call) {
    lightning.OnDraw({0, 0}, {4, 0});
    // The middle point gets a new offset at each redraw, so a changed position marks one. The
    // first call is counted outright, since there is no earlier position to compare with.
    if (line.GetPosition(2) != last || call == 1) drawnAt.push_back(call);
    last = line.GetPosition(2);
  }
  EXPECT_EQ(drawnAt, (std::vector<int>{1, 4, 7}));
  EXPECT_TRUE(line.enabled());
  EXPECT_EQ(line.GetPosition(0), (Vector3{0, 0, 0}));
  EXPECT_EQ(line.GetPosition(4), (Vector3{4, 0, 0}));
  // Point 2 of 0 to 4 lies halfway along the bolt at x = 2, moved by at most 0.2. The end points
  // carry no offset.
  EXPECT_NEAR(line.GetPosition(2).x, 2, 0.2f + 1e-5);
  lightning.OnExit();
  EXPECT_FALSE(line.enabled());

  GameObject& beam = engine.world().CreateObject("Laser");
  LineRenderer& beamLine = beam.AddComponent<LineRenderer>();
  LaserEffect& laser = beam.AddComponent<LaserEffect>();
  // Gives the laser a frame to start before its material and noise texture are used.
  engine.Step();
  laser.OnDraw({1, 1}, {5, 2});
  EXPECT_EQ(beamLine.GetPosition(1), (Vector3{5, 2, 0}));
  EXPECT_EQ(beamLine.material().GetTexture("_NoiseTex"), laser.noiseTexture());
  laser.OnExit();
  // The laser switches off its whole object, while the lightning above disables just its line.
  EXPECT_FALSE(beam.activeSelf());
}

class GoodsTest : public EffectTest {
 protected:
  std::vector<int> arrived;
  // The callback holds a pointer to the fixture and logs each part's amount in order of arrival.
  std::function<void(int)> Record() {
    return [this](int part) { arrived.push_back(part); };
  }
  int Sum() const { return std::accumulate(arrived.begin(), arrived.end(), 0); }
};

TEST_F(GoodsTest, AnAmountSplitsIntoPartsThatAddUpEvenWhilePaused) {
  struct Case {
    int count, division;
    size_t parts;
  };
  // An amount larger than the division is cut into parts of the rounded-up quotient: 25 in 10
  // gives 3 each, so eight parts of 3 and a last one of 1. A smaller amount goes out one by one,
  // so 3 in 10 makes three parts, and 0 makes none and calls nothing.
  for (Case c : {Case{3, 10, 3}, Case{25, 10, 9}, Case{1, 1, 1}, Case{0, 10, 0}}) {
    arrived.clear();
    engine.time().timeScale = 0;
    effects.ShowEffectGoods("MoveCoin", {0, 0, 0}, {0, 5, 0}, c.count, c.division, Record());
    // Nine parts take off from 0 to 0.8 s and fly 0.5 s each, so the last lands at about 1.3 s.
    // That also needs more movers than the two preloaded.
    engine.StepSeconds(3);
    EXPECT_EQ(arrived.size(), c.parts) << c.count << " in " << c.division;
    EXPECT_EQ(Sum(), c.count);
    if (c.count == 25) {
      EXPECT_EQ(std::count(arrived.begin(), arrived.end(), 3), 8);
    }
    EXPECT_EQ(pool->Find("MoveCoin")->spawnedCount(), 0u) << "every mover went back";
  }
}

TEST_F(GoodsTest, PartsTakeOffATenthOfASecondApart) {
  effects.ShowEffectGoods("MoveCoin", {0, 0, 0}, {0, 5, 0}, 3, 10, Record());
  std::vector<GameObject*> movers;
  // The pool's copies are its children. The name leaves out other templates, and IsSpawned leaves
  // out idle movers.
  for (int i = 0; i < pool->transform().childCount(); ++i) {
    GameObject& child = pool->transform().GetChild(i).gameObject();
    if (child.name() == "MoveCoin" && pool->IsSpawned(child)) movers.push_back(&child);
  }
  // All three are spawned by the call itself; those still waiting are merely inactive.
  ASSERT_EQ(movers.size(), 3u);
  auto flying = [&] {
    int n = 0;
    for (GameObject* m : movers) n += m->activeSelf();
    return n;
  };
  EXPECT_EQ(flying(), 1);
  // Take-offs are due at 0, 0.1 and 0.2 s. The checks at 0.12 and 0.22 s fall just after the
  // second and the third.
  engine.StepSeconds(0.12);
  EXPECT_EQ(flying(), 2);
  engine.StepSeconds(0.1);
  EXPECT_EQ(flying(), 3);
}

TEST_F(GoodsTest, AMissingTemplateStillDeliversEveryPart) {
  effects.ShowEffectGoods("EffectMove_Gone", {0, 0, 0}, {0, 5, 0}, 25, 10, Record());
  // Checked without stepping: when no mover can be spawned, the parts are delivered inside the
  // call, with the same split as for a real flight.
  EXPECT_EQ(arrived.size(), 9u);
  EXPECT_EQ(Sum(), 25);
}

TEST_F(GoodsTest, AMoverFollowsAMovingTargetAndPopsWithoutFallWhenMassless) {
  GameObject& counter = engine.world().CreateObject("Counter");
  GameObject& from = engine.world().CreateObject("From");
  counter.transform().SetPosition({10, 0, 0});
  // This form takes transforms, so the mover can follow the target; the popper below gets fixed
  // positions.
  BaseEffectMover* mover = effects.ShowEffectMove<BaseEffectMover>("MoveCoin", from.transform(), counter.transform());
  ASSERT_NE(mover, nullptr);
  int done = 0;
  mover->OnComplete([&] { ++done; }, true).OnPlay(0);
  // Half of the 0.5 s flight. The target then jumps to the other side, and the mover must land at
  // -10 and not at the old 10.
  engine.StepSeconds(0.25);
  counter.transform().SetPosition({-10, 0, 0});
  engine.StepSeconds(0.35);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(mover->transform().position().x, -10, 1e-3) << "arrived where the target went";

  BaseEffectMover* popper = effects.ShowEffectMove<BaseEffectMover>("MoveCoin", Vector3{0, 0, 0}, Vector3{0, 9, 0});
  popper->startMovePopPosition = {0, 2};
  popper->startMoveDuration = 0.5f;
  popper->startMoveMass = 0;
  popper->OnPlay(0);
  // Still within the 0.5 s pop that lifts the mover by 2, so the flight towards y = 9 has not
  // begun. With mass 0 the height stays between 1.5 and 2.
  engine.StepSeconds(0.45);
  EXPECT_GT(popper->transform().position().y, 1.5f) << "still rising, nothing pulls it down";
  EXPECT_LT(popper->transform().position().y, 2.0f + 1e-4);
}

TEST_F(GoodsTest, AFlightReturnedEarlyNeverFliesTheCopysNextUse) {
  effects.ShowEffectGoods("MoveCoin", {0, 0, 0}, {0, 5, 0}, 3, 10, Record());
  // One mover is in the air and two wait for 0.1 and 0.2 s, so DespawnAll has to cancel both a
  // flight and pending take-offs.
  engine.StepSeconds(0.05);
  pool->DespawnAll();
  engine.StepSeconds(2);
  // A flight that is taken back early does not deliver its amount.
  EXPECT_TRUE(arrived.empty());
  EXPECT_EQ(pool->Find("MoveCoin")->spawnedCount(), 0u);
  for (int i = 0; i < pool->transform().childCount(); ++i) {
    GameObject& child = pool->transform().GetChild(i).gameObject();
    if (child.name() == "MoveCoin") {
      EXPECT_FALSE(child.activeSelf()) << "a delayed take-off did not wake an idle copy";
    }
  }
}

}  // namespace
}  // namespace qm
