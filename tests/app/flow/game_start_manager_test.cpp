// The start manager: the load of "GlobalScene" held until 90 %, the start
// component's one-time boot, the persistent manager's waking, and the
// warm-up of the pooled battle units.
#include "app/flow/game_start_manager.h"

#include "app/flow/game_start.h"
#include "app/game_manager.h"
#include "app/pool_manager.h"
#include "engine/core/scene.h"
#include "tests/app/flow/startup_fixture.h"
#include "tests/app/temp_content.h"

namespace qm {
namespace {

using testing::StartupTest;

TEST_F(StartupTest, GlobalSceneActivatesOnlyOnceItsLoadStandsAtNinetyPercent) {
  run.AcceptTerms();
  run.Boot();
  run.Step();  // the first scene's GameStart starts
  ASSERT_TRUE(GameStartManager::IsValid());
  GameStartManager& start = GameStartManager::Instance();
  EXPECT_EQ(start.StartSceneName, "TitleScene");
  std::vector<float> seen;
  ASSERT_TRUE(run.StepUntil([&] {
    if (AsyncOperation* load = start.AsyncState()) {
      seen.push_back(load->progress());
      if (load->progress() < 0.9f) {
        EXPECT_FALSE(load->allowSceneActivation) << "held below 90 %";
      }
    }
    return engine.scenes().activeSceneName() == "GlobalScene";
  }));
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The persistent managers woke: 60 frames a second, one touch at a time.
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(engine.time().targetFrameRate, 60);
  EXPECT_FALSE(engine.device().multiTouchEnabled);
  EXPECT_FALSE(GameManager::Instance()->SlingCurve.empty());
  ASSERT_TRUE(run.StepUntilState("TitleState_Ready"));
  // Loading "TitleScene" again brings a second GameStart, which does nothing.
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  EXPECT_EQ(start.StartSceneName, "TitleScene");
  EXPECT_EQ(run.log.states.front(), "TitleState_Ready");
  EXPECT_EQ(std::count(run.log.states.begin(), run.log.states.end(), "TitleState_Ready"), 1);
}

TEST(StartupBootTest, AMissingPersistentSceneStopsTheBootWithAnError) {
  testing::TempContent empty;  // no scene files at all
  EngineConfig config;
  config.contentDir = empty.dir();
  Engine engine(config);
  testing::StartupHarness run(engine);
  std::vector<std::string> errors;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Error) errors.emplace_back(text);
  });
  engine.scenes().Register("Menu", [](Engine& e, Scene&) { e.world().CreateObject("Start").AddComponent<GameStart>(); });
  ASSERT_TRUE(engine.scenes().LoadScene("Menu"));
  run.StepFrames(30);
  Log::RemoveCallback(id);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Menu");
  EXPECT_TRUE(run.CurrentState().empty());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("\"GlobalScene\" cannot be loaded"), std::string::npos) << errors.back();
}

// A unit template's component that counts the warm-ups of its own copy.
class WarmUnit : public Component, public IBehaviorTreeWarmUp {
 public:
  int warmed = 0;
  void InitializeBehaviorTree() override { ++warmed; }
};

// Ten passes over "Character" and "Monster", two over "Turret": each pass
// takes the next idle copy (first in, first out), and a new copy is made only
// when a template has none idle.
TEST(WarmUpTest, EachPassWarmsTheNextIdleCopy) {
  Engine engine;
  ComponentRegistry& registry = engine.Service<ComponentRegistry>();
  RegisterAppComponents(registry);
  registry.Register<WarmUnit>("WarmUnit");
  testing::TempContent content;
  for (const char* name : {"Character", "Monster", "Turret"})
    content.Write(std::string("Prefab/Actor/") + name,
                  std::string(R"({"name": ")") + name + R"(", "components": [{"type": "WarmUnit"}]})");
  content.Write("Prefab/Pool/ActorPool", R"({"name": "ActorPool", "components": [{"type": "Pool", "Name": "ActorPool",
      "SpawnList": [{"template": "Prefab/Actor/Character", "preloadAmount": 3},
                    {"template": "Prefab/Actor/Monster", "preloadAmount": 12},
                    {"template": "Prefab/Actor/Turret", "preloadAmount": 0}]}]})");
  content.Install(engine);
  Log::SetEcho(false);
  engine.world().CreateObject("PoolManager").AddComponent<PoolManager>().Initialize();
  Log::SetEcho(true);
  GameStartManager::Instance().RebuildPerformance();
  Pool* pool = PoolManager::ActorPool();
  ASSERT_NE(pool, nullptr);
  auto warmCounts = [&](const char* name) {
    std::vector<int> counts;
    std::vector<WarmUnit*> units;
    for (const auto& spawner : pool->SpawnList)
      if (spawner->name() == name) {
        EXPECT_EQ(spawner->spawnedCount(), 0u) << name << ": every copy went back";
      }
    pool->gameObject().GetComponentsInChildren(units, true);
    for (WarmUnit* unit : units)
      if (unit->gameObject().name().starts_with(name)) counts.push_back(unit->warmed);
    std::sort(counts.begin(), counts.end());
    return counts;
  };
  EXPECT_EQ(warmCounts("Character"), (std::vector<int>{3, 3, 4})) << "3 copies share the 10 passes";
  EXPECT_EQ(warmCounts("Monster"), (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})) << "10 of 12 copies";
  EXPECT_EQ(warmCounts("Turret"), (std::vector<int>{2})) << "one copy made in the first pass, reused";
}

TEST(WarmUpTest, WithoutAnActorPoolTheWarmUpDoesNothing) {
  Engine engine;
  GameStartManager::Instance().RebuildPerformance();
  EXPECT_EQ(PoolManager::ActorPool(), nullptr);
}

}  // namespace
}  // namespace qm
