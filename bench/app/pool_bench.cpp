// Spawning and returning one pooled copy, the pair every hit effect, bullet
// and list cell costs. Goal: at most 1 us per pair, and no allocation once
// the pool is warm.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/app_components.h"
#include "app/pool_manager.h"
#include "bench/alloc_counter.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

class Spark : public Component {};

void BM_SpawnThenDespawnOnePooledCopy(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qm_pool_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::filesystem::path dir = pattern;
  std::filesystem::create_directories(dir / "Prefab" / "Pool");
  std::ofstream(dir / "Prefab" / "Spark.json") << R"({"name": "Spark", "components": [{"type": "Spark"}]})";
  std::ofstream(dir / "Prefab" / "Pool" / "EffectPool.json")
      << R"({"name": "EffectPool", "components": [{"type": "Pool", "Name": "EffectPool",
             "SpawnList": [{"template": "Prefab/Spark", "preloadAmount": 4}]}]})";
  {
    Engine engine;
    engine.AddService(std::make_unique<Resources>(engine, dir.string()));
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterAppComponents(registry);
    registry.Register<Spark>("Spark");
    PoolManager& manager = engine.world().CreateObject("PoolManager").AddComponent<PoolManager>();
    manager.InitializePool(PoolName::Effect);
    Pool* pool = PoolManager::EffectPool();
    engine.StepFrames(3);  // past the warm-up showing
    // Each copy in play for one frame, so its Start has run as in a game.
    std::vector<Spark*> warm;
    for (int i = 0; i < 4; ++i) warm.push_back(pool->Spawn<Spark>("Spark"));
    engine.Step();
    for (Spark* spark : warm) pool->Despawn(*spark);
    for (int i = 0; i < 1000; ++i) pool->Despawn(*pool->Spawn<Spark>("Spark"));

    long before = bench::HeapAllocations();
    for (auto _ : state) {
      Spark* spark = pool->Spawn<Spark>("Spark");
      benchmark::DoNotOptimize(spark);
      pool->Despawn(*spark);
    }
    long allocations = bench::HeapAllocations() - before;
    state.counters["allocations_per_pair"] = double(allocations) / double(state.iterations());
    state.counters["ns_per_pair"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SpawnThenDespawnOnePooledCopy)->Iterations(100000)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace qm
