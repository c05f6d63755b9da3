// Per-frame cost of the tween and animation services at battle sizes: many
// transform tweens, number tweens, and unit animators writing their poses.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

namespace qm {
namespace {

EngineConfig BenchConfig() {
  EngineConfig config;
  config.contentDir = QM_TEST_CONTENT_DIR;
  config.seed = 1;
  return config;
}

// N objects each moving and scaling (endless yo-yo), plus N number tweens.
void BM_TweenFrame(benchmark::State& state) {
  Engine engine(BenchConfig());
  auto& tweens = engine.AddService(std::make_unique<TweenSystem>());
  const int n = int(state.range(0));
  std::vector<float> sinks(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Transform& t = engine.world().CreateObject("t").transform();
    tweens.MoveLocal(t, {float(i), 1, 0}, 0.5f + 0.01f * float(i % 7)).SetLoops(-1, LoopType::Yoyo);
    tweens.Scale(t, 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
    tweens.Number(0.0f, 1.0f, 0.7f, [&sinks, i](float v) { sinks[size_t(i)] = v; }).SetLoops(-1);
  }
  for (auto _ : state) engine.Step();
  state.counters["tweens"] = double(tweens.activeCount());
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// N units with the shipped unit controller, walking (two curves on a child each).
void BM_AnimatorFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine(BenchConfig());
  engine.AddService(std::make_unique<AnimationSystem>());
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject& unit = engine.world().CreateObject("unit");
    engine.world().CreateObject("Sprite", &unit.transform());
    auto& animator = unit.AddComponent<Animator>();
    animator.SetController("Unit");
    animator.CrossFade(i % 3 ? "Move" : "Attack", 0.2f, 0, float(i % 5) / 5);
  }
  for (auto _ : state) engine.Step();
  Log::SetEcho(true);
}
BENCHMARK(BM_AnimatorFrame)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
