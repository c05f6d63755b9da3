// Cost of the unit graphs per frame: a battle ticks one graph per unit and
// turret. Goal: 100 unit graphs in under 0.1 ms a frame (under 1% of a 60 Hz
// frame on a desktop core), and a graph instance built in well under 50 us so
// pool warm-up stays invisible.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/behaviour/behaviour_graph.h"
#include "engine/behaviour/compare.h"
#include "engine/behaviour/graph_asset.h"
#include "engine/behaviour/task.h"
#include "engine/behaviour/task_registry.h"

namespace qm {
namespace {

struct BenchUnit {
  float hp = 10;
  float targetDistance = 5;
  int frame = 0;
};

class IsDead : public ConditionTask<BenchUnit> {
 public:
  bool OnCheck() override { return Agent().hp <= 0; }
};

class InRange : public ConditionTask<BenchUnit> {
 public:
  void DeclareParams(TaskParams& p) override {
    p.Add("checkType", checkType_, kCompareMethodNames);
    p.Add("distance", distance_);
  }
  bool OnCheck() override { return Compare(Agent().targetDistance, distance_.Get(), checkType_); }

 private:
  CompareMethod checkType_ = CompareMethod::EqualTo;
  BlackboardParam<float> distance_;
};

// Runs for `seconds`, moving the unit towards its target while it does.
class Approach : public ActionTask<BenchUnit> {
 public:
  void DeclareParams(TaskParams& p) override { p.Add("seconds", seconds_); }
  void OnUpdate() override {
    Agent().targetDistance -= 0.01f;
    if (ElapsedTime() >= seconds_.Get()) EndAction();
  }

 private:
  BlackboardParam<float> seconds_;
};

class Attack : public ActionTask<BenchUnit> {
 public:
  void OnUpdate() override {
    Agent().targetDistance += 0.5f;
    if (ElapsedTime() >= 0.5f) EndAction();
  }
};

std::shared_ptr<const GraphAsset> UnitAsset(TaskRegistry& registry) {
  registry.Register<IsDead>("IsDead");
  registry.Register<InRange>("InRange");
  registry.Register<Approach>("Approach");
  registry.Register<Attack>("Attack");
  using N = NodeDef;
  GraphDefinition def{
      "bench_unit",
      {{"range", 3.0f}, {"step", 0.25f}},
      N::Repeat(N::Selector({
          N::Sequence({N::Task("IsDead"), N::Task("Approach", {{"seconds", 0.0f}})}),
          N::Sequence({N::Task("InRange", {{"checkType", "LessOrEqual"}, {"distance", Bind("range")}}),
                       N::Task("Attack")}),
          N::Task("Approach", {{"seconds", Bind("step")}}),
      }))};
  return GraphAsset::Build(def, registry).asset;
}

void BM_TickUnitGraphs(benchmark::State& state) {
  TaskRegistry registry;
  auto asset = UnitAsset(registry);
  const int count = static_cast<int>(state.range(0));
  std::vector<BenchUnit> units(count);
  std::vector<std::unique_ptr<BehaviourGraph>> graphs;
  for (int i = 0; i < count; ++i) {
    units[i].targetDistance = 2.0f + 0.05f * i;
    graphs.push_back(std::make_unique<BehaviourGraph>(asset, Agents().Add(&units[i])));
    graphs.back()->Start();
  }
  for (auto _ : state) {
    for (auto& g : graphs) {
      g->Tick(1.0f / 60);
      g->LateUpdate(1.0f / 60);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TickUnitGraphs)->Arg(100);

void BM_CreateUnitGraph(benchmark::State& state) {
  TaskRegistry registry;
  auto asset = UnitAsset(registry);
  BenchUnit unit;
  for (auto _ : state) {
    BehaviourGraph graph(asset, Agents().Add(&unit));
    benchmark::DoNotOptimize(&graph);
  }
}
BENCHMARK(BM_CreateUnitGraph);

}  // namespace
}  // namespace qm
