// Frame cost of waiting frame tasks and of updating live objects.
// Goal: at most 50 ns per waiting task per frame.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace qm {
namespace {

// 10,000 tasks waiting on seconds, frames and conditions, stepped through the
// scheduler's passes only (no objects), reported per task-frame.
void BM_WaitingTasksPerFrame(benchmark::State& state) {
  Engine engine;
  TaskScheduler& tasks = engine.tasks();
  const int count = int(state.range(0));
  bool never = false;
  for (int i = 0; i < count; ++i) {
    switch (i % 3) {
      case 0: tasks.Start(Routine{[] { return Wait::Seconds(1e9); }}); break;
      case 1: tasks.StartLoop([] { return Wait::Frames(1000000); }); break;
      default: tasks.Start(Routine{[&never] { return Wait::Until([&never] { return never; }); }}); break;
    }
  }
  double t = 0;
  for (auto _ : state) {
    tasks.BeginFrame();
    t += 1.0 / 60.0;
    tasks.RunPass(TaskSegment::Scaled, t);
  }
  state.counters["ns_per_task_frame"] =
      benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingTasksPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 tasks that each resume every frame (the busy case).
void BM_ResumingTasksPerFrame(benchmark::State& state) {
  Engine engine;
  TaskScheduler& tasks = engine.tasks();
  const int count = int(state.range(0));
  int64_t work = 0;
  for (int i = 0; i < count; ++i) tasks.StartLoop([&work] { ++work; return Wait::Frame(); });
  double t = 0;
  for (auto _ : state) {
    tasks.BeginFrame();
    t += 1.0 / 60.0;
    tasks.RunPass(TaskSegment::Scaled, t);
  }
  benchmark::DoNotOptimize(work);
  state.counters["ns_per_task_frame"] =
      benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumingTasksPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

// 5,000 objects with one updating component each, through whole engine frames.
void BM_ObjectsUpdatedPerFrame(benchmark::State& state) {
  Engine engine;
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) engine.world().CreateObject("o").AddComponent<Spinner>();
  engine.Step();
  for (auto _ : state) engine.Step();
  state.counters["ns_per_object_frame"] =
      benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObjectsUpdatedPerFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
