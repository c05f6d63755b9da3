// One drawn battle frame at 540 x 960, the real scene: a new player's first
// battle, booted as the game binary boots and played by the shipped sample
// script (tools/samples/first_battle_win.txt) to its fight, then each frame
// stepped (untimed) and drawn in software: the field, castles, portal, units
// and their health bars, bullets and effects, the battle HUD and its
// overlays. The fight is filled to a full battle's crowd, 31 fighters a side
// more than the script's own (`units` reads about 64); the label's `pixels`
// hashes every drawn frame, so a faster frame must keep it. Goal: `mean_ms`
// at most 2.5 and `p99_ms` at most 4.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main/boot.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_unit.h"
#include "bench/battle/battle_bench_setup.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/render/render_system.h"

namespace qm {
namespace {

// Where the sample script's battle is in full swing.
constexpr int kFightFrom = 1600;
constexpr int kDrawnFrames = 400;
constexpr int kAddedUnits = 62;

double Percentile(std::vector<double> values, int percent) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * size_t(percent) / 100)];
}

// FNV-1a over a frame's pixels: equal runs drew equal pixels.
uint32_t PixelHash(const Framebuffer& fb) {
  uint32_t h = 2166136261u;
  for (size_t i = 0, n = size_t(fb.width()) * size_t(fb.height()); i < n; ++i) {
    const Rgba8 p = fb.data()[i];
    h = (h ^ (uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24)) * 16777619u;
  }
  return h;
}

void BM_DrawnBattleFrame540x960(benchmark::State& state) {
  Log::SetEcho(false);
  EngineConfig config;
  config.seed = 42;
  Engine engine(config);
  engine.device().clock.Set(DeviceClock::TimePoint(std::chrono::seconds(1767225600)));  // 2026-01-01T00:00:00Z
  engine.device().clock.SetFollowFrames(true);
  InputState& input = engine.Service<InputState>();
  engine.Service<AudioSystem>().catalogue().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json");
  std::ifstream in(std::string(QM_SAMPLES_DIR) + "/first_battle_win.txt");
  std::ostringstream text;
  text << in.rdbuf();
  InputScriptParseResult parsed = ParseInputScript(text.str());
  if (!parsed.ok()) {
    state.SkipWithError("the sample script does not parse");
    return;
  }
  input.PlayScript(std::move(parsed.script));
  Application app = MakeGameApplication();
  app.setup(engine);
  RenderSystem& render = *engine.FindService<RenderSystem>();
  render.SetDrawPolicy(DrawPolicy::WhenAsked);
  engine.StepFrames(kFightFrom);
  bench::FieldedUnits crowd;
  bench::FieldUnits(engine, kAddedUnits, 1, {0, 0}, crowd);
  engine.StepFrames(30);  // the crowd lands and meets
  render.Render(engine);  // warms the caches, as every frame after the first finds them

  std::vector<double> frames;
  double units = 0;
  uint32_t pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.Step();
    units += double(ActorManager::Instance().UnitDict.size());
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    render.Render(engine);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(render.framebuffer().data());
    state.PauseTiming();
    pixels = pixels * 31u + PixelHash(render.framebuffer());
    state.ResumeTiming();
  }
  if (!frames.empty()) {
    double sum = 0;
    for (double f : frames) sum += f;
    state.counters["mean_ms"] = sum / double(frames.size());
    state.counters["p99_ms"] = Percentile(frames, 99);
    state.counters["units"] = units / double(frames.size());
    state.counters["drawn"] = render.lastStats().drawn;
    char label[32];
    std::snprintf(label, sizeof label, "pixels=%08x", pixels);
    state.SetLabel(label);
  }
  Log::SetEcho(true);
}
BENCHMARK(BM_DrawnBattleFrame540x960)->Iterations(kDrawnFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
