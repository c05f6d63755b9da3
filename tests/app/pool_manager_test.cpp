// The named pools on small templates of the test's own: preloading and the
// warm-up showing, spawn order, returns, and the templates that cannot give
// what is asked.
#include "app/pool_manager.h"

#include <gtest/gtest.h>

#include "app/app_components.h"
#include "app/base_effect.h"
#include "app/effect_mover.h"
#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/render_components.h"
#include "tests/app/temp_content.h"

namespace qm {
namespace {

// Small JSON templates are written to temporary content, a PoolManager builds its pools from them,
// and the tests take copies out by name, return them and check counts, order, parent, position and
// active state. Preloading runs in the fixture's constructor, so a test starts with three idle
// "Spark" copies, the first still in its two-frame warm-up; tests that need settled copies step
// two frames first. Logged problems are collected, so a failure can be checked for being reported
// once. The last test leaves the fixture aside and builds the shipped pools.
class Marker : public Component {
 public:
  int enables = 0;

 protected:
  void OnEnable() override { ++enables; }
};
// No template here carries this component, so asking for it finds a copy by name and then fails on
// the type.
class Unrelated : public Component {};
// Stands in for the UI rectangle: a transform of its own kind.
class LayoutRect : public Transform {};

class PoolTest : public ::testing::Test {
 protected:
  // The order matters: component types are registered before a template naming them is built, the
  // content is installed before Initialize looks for the pool templates, and the log callback is
  // added before Initialize so that problems met while preloading are kept too.
  PoolTest() {
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterAppComponents(registry);
    registry.Register<Marker>("Marker");
    registry.RegisterTransform<LayoutRect>("LayoutRect");
    content.Write("Prefab/Test/Spark", R"({"name": "Spark", "components": [{"type": "Marker"}]})");
    // A second file with the same object name: a spawner is found by its template's name, not by
    // its path. The scale of 2 shows which of the two a copy came from.
    content.Write("Prefab/Test/SparkToo", R"({"name": "Spark", "scale": [2, 2, 2]})");
    content.Write("Prefab/Test/Plain", R"({"name": "Plain", "components": [{"type": "Marker"}]})");
    content.Write("Prefab/Test/Card", R"({"name": "Card", "transform": {"type": "LayoutRect"}})");
    content.Write("Prefab/Pool/EffectPool", R"({"name": "EffectPool", "components": [{"type": "Pool",
        "Name": "EffectPool", "SpawnList": [
          {"template": "Prefab/Test/Spark", "preloadAmount": 3},
          {"template": "Prefab/Test/SparkToo", "preloadAmount": 5},
          {"template": "Prefab/Test/Plain", "preloadAmount": 0},
          {"template": "Prefab/Test/Card", "preloadAmount": 1},
          {"template": "Prefab/Test/Missing", "preloadAmount": 2}]}]})");
    // A pool without a SpawnList still registers. With just these two pool templates written, the
    // actor and bullet pools have nothing to build from.
    content.Write("Prefab/Pool/UIPool", R"({"name": "UIPool", "components": [{"type": "Pool", "Name": "UIPool"}]})");
    content.Install(engine);
    Log::ResetOnce();
    logId = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      if (kind != LogKind::Info) problems.emplace_back(text);
    });
    GameObject& global = engine.world().CreateObject("PoolManager");
    manager = &global.AddComponent<PoolManager>();
    manager->Initialize();
    pool = PoolManager::EffectPool();
  }
  // The callback captures this fixture. It is removed before the members are destroyed, as
  // problems goes before engine and a message logged during the engine's teardown would reach a
  // dead vector.
  ~PoolTest() override { Log::RemoveCallback(logId); }

  Spawner& Sparks() { return *pool->Find("Spark"); }
  // Counts messages, not occurrences: a message that holds the fragment twice still adds one.
  size_t Problems(std::string_view fragment) const {
    size_t n = 0;
    for (const std::string& p : problems) n += p.find(fragment) != std::string::npos;
    return n;
  }

  Engine engine;
  testing::TempContent content;
  PoolManager* manager = nullptr;
  Pool* pool = nullptr;
  std::vector<std::string> problems;
  int logId = 0;
};

TEST_F(PoolTest, TheManagerRegistersThePoolsItFindsInTheFixedOrder) {
  ASSERT_NE(pool, nullptr);
  EXPECT_NE(PoolManager::UIPool(), nullptr);
  EXPECT_EQ(PoolManager::ActorPool(), nullptr) << "no template: not registered";
  EXPECT_EQ(PoolManager::BulletPool(), nullptr);
  EXPECT_EQ(&pool->transform().parent()->gameObject(), &manager->gameObject());
  engine.scenes().Register("Next", [](Engine&, Scene&) {});
  engine.scenes().LoadScene("Next");
  engine.Step();
  // The same pointer after the load means the pool was neither dropped nor built again.
  EXPECT_EQ(PoolManager::EffectPool(), pool) << "the pools survive scene loads";
}

TEST_F(PoolTest, PreloadMakesTheCopiesAtOnceAndShowsTheFirstForTwoFrames) {
  Spawner& sparks = Sparks();
  // The copy being shown by the warm-up counts as idle although it is active, so all three are
  // available at once.
  EXPECT_EQ(sparks.idleCount(), 3u);
  std::vector<GameObject*> copies;
  for (int i = 0; i < pool->transform().childCount(); ++i) {
    GameObject& child = pool->transform().GetChild(i).gameObject();
    // The pool's children also include the preloaded "Card", hence the filter by name.
    if (child.name() == "Spark") copies.push_back(&child);
  }
  ASSERT_EQ(copies.size(), 3u) << "named exactly as the template, parented to the pool";
  EXPECT_TRUE(copies[0]->activeSelf()) << "the warm-up showing";
  // The warm-up shows the copy at x = -100 and puts it back at the origin when it hides it. It is
  // still active after one step and hidden after the second.
  EXPECT_EQ(copies[0]->transform().position(), (Vector3{-100, 0, 0}));
  EXPECT_FALSE(copies[1]->activeSelf());
  EXPECT_FALSE(copies[2]->activeSelf());
  engine.Step();
  EXPECT_TRUE(copies[0]->activeSelf());
  engine.Step();
  EXPECT_FALSE(copies[0]->activeSelf());
  EXPECT_EQ(copies[0]->transform().position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(pool->Find("Plain")->idleCount(), 0u);
}

TEST_F(PoolTest, ACopySpawnedDuringTheWarmUpIsNotHiddenByIt) {
  // The oldest idle copy is the one being shown, so this takes it in the middle of its warm-up.
  // Spawning must move it from -100 to the origin, and the end of the warm-up must then leave it
  // alone; three frames go one past that end.
  Marker* first = pool->Spawn<Marker>("Spark");
  ASSERT_NE(first, nullptr);
  engine.StepFrames(3);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(first->transform().position(), (Vector3{0, 0, 0}));
}

TEST_F(PoolTest, SpawnsReuseTheOldestIdleCopyAndMakeMoreOnDemand) {
  engine.StepFrames(2);
  Marker* a = pool->Spawn<Marker>("Spark");
  Marker* b = pool->Spawn<Marker>("Spark");
  Marker* c = pool->Spawn<Marker>("Spark");
  Marker* d = pool->Spawn<Marker>("Spark");
  ASSERT_TRUE(a && b && c && d);
  EXPECT_NE(a, d);
  EXPECT_EQ(Sparks().spawnedCount(), 4u) << "the fourth copy is made on demand";
  for (Marker* m : {a, b, c, d}) {
    EXPECT_TRUE(m->gameObject().activeSelf());
    EXPECT_EQ(m->transform().position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(m->gameObject().name(), "Spark");
  }
  Marker* plain = pool->Spawn<Marker>("Plain");
  ASSERT_NE(plain, nullptr) << "preload 0 makes its first copy on demand";
  EXPECT_TRUE(plain->gameObject().activeInHierarchy());

  GameObject& holder = engine.world().CreateObject("Holder");
  holder.transform().SetPosition({5, 5, 0});
  // All four copies are in use by now, so this one is the only idle entry and must be the next
  // handed out.
  pool->Despawn(*b);
  Marker* placed = pool->Spawn<Marker>("Spark", &holder.transform(), {1, 2, 0});
  EXPECT_EQ(placed, b) << "first in, first out";
  EXPECT_EQ(placed->transform().parent(), &holder.transform());
  // The given position is an offset from the parent: (5, 5, 0) plus (1, 2, 0) gives (6, 7, 0).
  EXPECT_EQ(placed->transform().position(), (Vector3{6, 7, 0}));
  EXPECT_EQ(placed->transform().localScale(), Vector3::One());
}

TEST_F(PoolTest, DespawnAllReturnsEveryCopyAndRespawnsComeInReturnOrder) {
  engine.StepFrames(2);
  Marker* a = pool->Spawn<Marker>("Spark");
  Marker* b = pool->Spawn<Marker>("Spark");
  Marker* c = pool->Spawn<Marker>("Spark");
  GameObject& holder = engine.world().CreateObject("Holder");
  // Moved away from the pool by hand, to show that a return also brings the copy back under the
  // pool.
  c->transform().SetParent(&holder.transform());
  pool->DespawnAll();
  for (Marker* m : {a, b, c}) {
    EXPECT_FALSE(m->gameObject().activeSelf());
    EXPECT_EQ(m->transform().parent(), &pool->transform());
    EXPECT_FALSE(pool->IsSpawned(*m));
  }
  EXPECT_EQ(Sparks().spawnedCount(), 0u);
  EXPECT_EQ(pool->Spawn<Marker>("Spark"), c) << "returned from the last spawned to the first";
  EXPECT_EQ(pool->Spawn<Marker>("Spark"), b);
  EXPECT_EQ(pool->Spawn<Marker>("Spark"), a);
}

TEST_F(PoolTest, ReturnsAreHarmlessTwiceAndForeignObjectsAreIgnored) {
  engine.StepFrames(2);
  Marker* a = pool->Spawn<Marker>("Spark");
  EXPECT_TRUE(pool->IsSpawned(*a));
  EXPECT_TRUE(pool->IsSpawned("Spark"));
  pool->Despawn(*a);
  // One of three copies was taken, leaving two, and the first return makes it three. A second
  // entry for the same copy would let two later spawns share one object.
  pool->Despawn(*a);
  EXPECT_EQ(Sparks().idleCount(), 3u) << "one entry for the copy";
  EXPECT_FALSE(pool->IsSpawned("Spark"));
  // It has a copy's name but was not made by the pool, so a return has to go by the object itself
  // and not by its name.
  GameObject& stranger = engine.world().CreateObject("Spark");
  pool->Despawn(stranger);
  EXPECT_TRUE(stranger.activeSelf()) << "not a copy of the pool";
  EXPECT_EQ(Sparks().idleCount(), 3u);
  EXPECT_TRUE(pool->IsContains("Spark"));
  EXPECT_FALSE(pool->IsContains("Nothing"));
}

TEST_F(PoolTest, ACopyDestroyedWhileIdleIsSkipped) {
  engine.StepFrames(2);
  Marker* a = pool->Spawn<Marker>("Spark");
  Marker* b = pool->Spawn<Marker>("Spark");
  Marker* c = pool->Spawn<Marker>("Spark");
  pool->DespawnAll();  // idle order c, b, a
  // The destroyed copy was at the head of the idle order, so the next spawn has to pass over it
  // and reach b.
  engine.world().DestroyImmediate(c->gameObject());
  EXPECT_EQ(pool->Spawn<Marker>("Spark"), b);
  // With b in use and c gone, a was the last idle copy; once it is destroyed the spawner must make
  // a new one.
  engine.world().DestroyImmediate(a->gameObject());
  Marker* fresh = pool->Spawn<Marker>("Spark");
  ASSERT_NE(fresh, nullptr) << "nothing idle is left alive: a new copy";
  EXPECT_NE(fresh, b);
  EXPECT_EQ(Sparks().idleCount(), 0u);
}

TEST_F(PoolTest, UnknownNamesWrongTypesAndMissingTemplatesGiveNullWithoutLooping) {
  EXPECT_EQ(pool->Spawn<Marker>(""), nullptr);
  EXPECT_EQ(pool->Spawn<Marker>("Nothing"), nullptr);
  EXPECT_EQ(pool->Spawn<Unrelated>("Spark"), nullptr);
  // The repeated request fails the same way but adds no second message.
  EXPECT_EQ(pool->Spawn<Unrelated>("Spark"), nullptr);
  EXPECT_EQ(Problems("carry no component"), 1u) << "reported once";
  EXPECT_EQ(Sparks().idleCount(), 3u) << "the idle copies stay queued";
  EXPECT_NE(pool->Spawn<Marker>("Spark"), nullptr);

  // "Plain" preloads nothing, so the copy has to be made before its components can be checked.
  // Keeping it idle means a failed request does not leave a stray object behind.
  EXPECT_EQ(pool->Spawn<Unrelated>("Plain"), nullptr) << "a new copy is made, found wrong, and kept idle";
  EXPECT_EQ(pool->Find("Plain")->idleCount(), 1u);

  // A spawner used outside any SpawnList. It takes its name from the template, so without one the
  // name stays empty, and two failed spawns log a single problem.
  Spawner lost;
  lost.templatePath = "Prefab/Test/Missing";
  lost.Initialize(pool->transform());
  EXPECT_EQ(lost.Spawn<Marker>(), nullptr);
  EXPECT_EQ(lost.Spawn<Marker>(), nullptr);
  EXPECT_EQ(lost.name(), "");
  EXPECT_EQ(Problems("could be made"), 1u);
}

TEST_F(PoolTest, ALayoutCopyKeepsItsLocalValuesAndAWorldCopyItsWorldPosition) {
  engine.StepFrames(2);
  GameObject& holder = engine.world().CreateObject("Holder");
  holder.transform().SetPosition({10, 0, 0});
  GameObject* card = pool->SpawnObject("Card", &holder.transform(), {3, 4, 0});
  Marker* spark = pool->Spawn<Marker>("Spark", &holder.transform(), {3, 4, 0});
  ASSERT_TRUE(card && spark);
  pool->Despawn(*card);
  pool->Despawn(*spark);
  // Back under the pool, the layout copy keeps its local (3, 4, 0), while the plain copy keeps its
  // world position, the holder's 10 plus 3 giving 13.
  EXPECT_EQ(card->transform().localPosition(), (Vector3{3, 4, 0}));
  EXPECT_EQ(spark->transform().position(), (Vector3{13, 4, 0}));
}

TEST_F(PoolTest, OnlyTheFirstSpawnerOfANameIsUsed) {
  EXPECT_EQ(Sparks().templatePath, "Prefab/Test/Spark");
  engine.StepFrames(2);
  Marker* m = pool->Spawn<Marker>("Spark");
  EXPECT_EQ(m->transform().localScale(), Vector3::One());
  // The entry asks for five preloaded copies, so a count of 0 shows it was passed over entirely.
  EXPECT_EQ(pool->SpawnList[1]->idleCount(), 0u) << "the later spawner of the name is never initialised";
}

TEST_F(PoolTest, ADelayedReturnLeavesALaterUseAlone) {
  engine.StepFrames(2);
  Marker* a = pool->Spawn<Marker>("Spark");
  pool->Despawn(*a, 0.5f);
  // The delay is 0.5 s: at 0.4 s the copy is still out, and at 0.6 s it has been returned.
  engine.StepSeconds(0.4);
  EXPECT_TRUE(a->gameObject().activeSelf());
  engine.StepSeconds(0.2);
  EXPECT_FALSE(a->gameObject().activeSelf());

  Marker* b = pool->Spawn<Marker>("Spark");
  pool->Despawn(*b, 0.5f);
  pool->Despawn(*b);  // returned early, then taken again for something else
  Marker* again = nullptr;
  // The early return put b at the end of the idle order behind the two other copies, so the third
  // spawn at the latest hands it out again.
  for (int i = 0; i < 3 && again != b; ++i) again = pool->Spawn<Marker>("Spark");
  ASSERT_EQ(again, b);
  // This passes the 0.5 s of the first, delayed return. Were that return tied to the object alone,
  // it would hide a copy now in its second use.
  engine.StepSeconds(0.6);
  EXPECT_TRUE(b->gameObject().activeSelf()) << "the delayed return belonged to the earlier use";
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The shipped pool templates: all six register, and every spawner of the
// effect pool makes the copies the effect manager asks for.
TEST(PoolContentTest, TheShippedPoolsBuildAndTheirEffectsSpawn) {
  Engine engine;
  ComponentRegistry& registry = engine.Service<ComponentRegistry>();
  // Both sets of component types are registered before the resources are installed and the manager
  // builds the shipped templates from them.
  RegisterAppComponents(registry);
  RegisterRenderComponents(registry);
  InstallResources(engine);
  PoolManager& manager = engine.world().CreateObject("PoolManager").AddComponent<PoolManager>();
  manager.Initialize();
  for (std::string_view name :
       {PoolName::Actor, PoolName::UI, PoolName::UIPopup, PoolName::Affect, PoolName::Bullet, PoolName::Effect})
    EXPECT_NE(PoolManager::GetPool(name), nullptr) << name;
  Pool* effects = PoolManager::EffectPool();
  ASSERT_NE(effects, nullptr);
  for (std::string_view name : {EffectName::EffectMove_Coin, EffectName::EffectMove_Trophy, EffectName::EffectMove_Star,
                                EffectName::EffectMove_Mana, EffectName::EffectMove_Exp, EffectName::EffectMove_Crown,
                                EffectName::EffectMove_PvPStar}) {
    // Asserted first, because the next line uses the result of Find without a null check.
    ASSERT_TRUE(effects->IsContains(name)) << name;
    // Read before the spawn below takes a copy, so it shows that the shipped template preloads at
    // least one.
    EXPECT_GT(effects->Find(name)->idleCount(), 0u) << name;
    EXPECT_NE(effects->Spawn<EffectMoverEase>(name), nullptr) << name;
  }
  // The battle's effects ("Effect_Damage" among them) are made of battle
  // components: the battle-unit tests spawn each of them.
}

}  // namespace
}  // namespace qm
