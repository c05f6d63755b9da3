// A behaviour graph's target held in a blackboard variable, on units taken
// from a pool: when the target dies and its pooled object comes back as
// another unit, the graph sees no target rather than the newcomer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_components.h"
#include "app/pool_manager.h"
#include "engine/assets/component_registry.h"
#include "engine/behaviour/behaviour_graph.h"
#include "engine/behaviour/graph_asset.h"
#include "engine/behaviour/task.h"
#include "engine/behaviour/task_registry.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "tests/app/temp_content.h"

namespace qm {
namespace {

class TestUnit : public Component {
 public:
  std::string id;
};

struct Watcher {
  std::vector<std::string> seen;  // what the graph saw as its target, per tick
};

// Keeps running; each tick notes the bound target's id, or "none".
class WatchTarget : public ActionTask<Watcher> {
 public:
  void DeclareParams(TaskParams& p) override { p.Add("target", target_); }
  void OnUpdate() override {
    TestUnit* unit = target_.Get();
    Agent().seen.push_back(unit ? unit->id : "none");
  }

 private:
  BlackboardParam<TestUnit*> target_;
};

class PooledTargetTest : public ::testing::Test {
 protected:
  PooledTargetTest() {
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterAppComponents(registry);
    registry.Register<TestUnit>("TestUnit");
    content.Write("Prefab/Test/Unit", R"({"name": "Unit", "components": [{"type": "TestUnit"}]})");
    content.Write("Prefab/Pool/ActorPool", R"({"name": "ActorPool", "components": [{"type": "Pool",
        "Name": "ActorPool", "SpawnList": [{"template": "Prefab/Test/Unit", "preloadAmount": 1}]}]})");
    content.Install(engine);
    Log::ResetOnce();
    engine.world().CreateObject("PoolManager").AddComponent<PoolManager>().InitializePool(PoolName::Actor);
    pool = PoolManager::ActorPool();
  }

  Engine engine;
  testing::TempContent content;
  Pool* pool = nullptr;
};

TEST_F(PooledTargetTest, ATargetReadsEmptyOnceItsPooledObjectServesAnotherUnit) {
  ASSERT_NE(pool, nullptr);
  TaskRegistry tasks;
  tasks.Register<WatchTarget>("WatchTarget");
  GraphDefinition def{"chase", {{"target", ObjectRef{}}}, NodeDef::Task("WatchTarget", {{"target", Bind("target")}})};
  GraphAssetResult built = GraphAsset::Build(def, tasks);
  ASSERT_TRUE(built) << built.error.ToString();
  Watcher watcher;
  BehaviourGraph graph(built.asset, Agents().Add(&watcher));
  graph.Start();

  // The pool holds one copy, so the next unit is the dead one's object.
  Ref<TestUnit> stored = pool->SpawnRef<TestUnit>("Unit");
  TestUnit* first = stored.Get();
  ASSERT_NE(first, nullptr);
  first->id = "goblin";
  graph.GetBlackboard().Set("target", first);
  graph.Tick(0.02f);

  pool->Despawn(*first);  // the goblin dies
  graph.Tick(0.02f);
  TestUnit* second = pool->Spawn<TestUnit>("Unit");
  ASSERT_EQ(second, first) << "the dead unit's pooled object serves the next unit";
  second->id = "troll";
  graph.Tick(0.02f);

  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"goblin", "none", "none"}));
  EXPECT_EQ(graph.GetBlackboard().Get<TestUnit*>("target"), nullptr);
  EXPECT_EQ(graph.GetBlackboard().Get<GameObject*>("target"), nullptr);
  EXPECT_EQ(stored.Get(), nullptr) << "a kept spawn result ends with its use";

  // The newcomer, once set, is the target again.
  graph.GetBlackboard().Set("target", Ref<TestUnit>(second));
  graph.Tick(0.02f);
  EXPECT_EQ(watcher.seen.back(), "troll");
}

}  // namespace
}  // namespace qm
