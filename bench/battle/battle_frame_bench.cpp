// One battle frame with 60 units sliding and fighting on the shipped tables
// and graphs (graphs, slides, casts, actions, damage and navigation) and 40
// bullets in flight; the units' views are on, nothing is drawn. Each frame is
// one fixed step.
// Goal: p99 of a frame at most 1 ms, and `p99_cpu_ms` at most 0.4.
//
// The same battle at 15, 30, 60, 120 and 240 units on a field grown with
// them (constant density, bullets in proportion) reports each size's frame
// logic time (`mean_ms`, `p99_cpu_ms`); goal: 240 units cost at most 4.5x
// of 60 (`vs_60_units`, the ratio of the mean frames).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "app/reference.h"
#include "battle_bench_setup.h"
#include "battle/units/actor_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/base_action.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/projectile.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

using bench::BattleStage;
using bench::BattleStageOptions;

// `scale` grows the field's sides (1: the 60-unit field).
BattleStageOptions FrameStage(float scale) {
  BattleStageOptions options;
  const float s = scale;
  options.walls = {{"Wall", {-4.5f * s, 0}, {1, 14 * s}}, {"Wall", {4.5f * s, 0}, {1, 14 * s}},
                   {"WallTop", {0, 6.5f * s}, {10 * s, 1}}, {"WallBottom", {0, -6.5f * s}, {10 * s, 1}}};
  options.navBand = Rect{-4 * s, -6 * s, 8 * s, 12 * s};
  options.seed = 5;
  options.renderComponents = true;
  options.pools = {"ActorPool", "BulletPool"};
  options.prepareGame = [](GameData& game) { game.DungeonType = eDungeonType::Arena; };
  return options;
}

struct Battle {
  // `units` of both sides together on a field sized for them.
  explicit Battle(int units = 60) : units(units), scale(std::sqrt(float(units) / 60)), stage(FrameStage(scale)) {}
  void Field() { bench::FieldUnits(engine, units, scale, {0, 0}, fielded); }
  // Arrows from the characters at the monsters until 40 for each 60 units are in flight.
  void Bullets() {
    Random& stream = engine.random(RandomStream::Cosmetic);
    auto& flying = ActorManager::Instance().ProjectileList;
    const size_t wanted = size_t(40 * units / 60);
    for (int tries = 0; flying.size() < wanted && tries < int(2 * wanted); ++tries) {
      UnitCharacter* from = characters[size_t(stream.Range(0, int(characters.size())))].Get();
      UnitMonster* to = monsters[size_t(stream.Range(0, int(monsters.size())))].Get();
      if (!from || !to) continue;
      Projectile* arrow = battle::SpawnProjectile("Projectile_Arrow", from->transform().parent(), {});
      if (!arrow) return;
      arrow->SetPosition(from->position());
      auto affect = std::make_shared<AffectData>(from, "Action_1000201", from->UnitModel()->GetActorData()->Ability,
                                                 eStatType::Atk);
      arrow->Shot(affect, &from->transform(), to->position(), {});
    }
  }
  int units;
  float scale;
  BattleStage stage;
  Engine& engine = stage.engine;
  bench::FieldedUnits fielded;
  std::vector<Ref<UnitCharacter>>& characters = fielded.characters;
  std::vector<Ref<UnitMonster>>& monsters = fielded.monsters;
};

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> values, int percent) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * size_t(percent) / 100)];
}

struct FrameTimes {
  std::vector<double> wall, cpu;
  uint64_t fingerprint = 0;
  double bullets = 0;
  int frames = 0;
};

// Steps the battle once per iteration, a fresh field every 150 frames.
FrameTimes RunFrames(benchmark::State& state, Battle& battle) {
  FrameTimes t;
  for (auto _ : state) {
    if (t.frames % 150 == 0) {
      // A fresh field every 3 s of battle, so all units stay on it.
      state.PauseTiming();
      bench::FoldBattleState(t.fingerprint);
      battle::ClearProjectiles();
      ActionManager::Instance().Stop();
      ActorManager::Instance().Clear();
      battle.characters.clear();
      battle.monsters.clear();
      battle.engine.StepFrames(2);
      battle.Field();
      state.ResumeTiming();
    }
    state.PauseTiming();
    battle.Bullets();
    t.bullets += double(ActorManager::Instance().ProjectileList.size());
    state.ResumeTiming();
    double cpuStart = ThreadCpuMilliseconds();
    auto start = std::chrono::steady_clock::now();
    battle.engine.Step();
    auto end = std::chrono::steady_clock::now();
    t.cpu.push_back(ThreadCpuMilliseconds() - cpuStart);
    t.wall.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    ++t.frames;
  }
  bench::FoldBattleState(t.fingerprint);
  return t;
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / double(values.size());
}

void BM_BattleFrame60Units(benchmark::State& state) {
  Battle battle;
  const FrameTimes t = RunFrames(state, battle);
  if (!t.wall.empty()) {
    state.counters["p50_ms"] = Percentile(t.wall, 50);
    state.counters["p99_ms"] = Percentile(t.wall, 99);
    // The same frames in this thread's own CPU time: on a loaded machine the
    // wall-clock tail is mostly the scheduler's, and this shows what is ours.
    state.counters["p99_cpu_ms"] = Percentile(t.cpu, 99);
  }
  state.counters["state"] = bench::StateCounter(t.fingerprint);
  state.counters["units"] = double(ActorManager::Instance().UnitDict.size());
  state.counters["bullets"] = t.frames > 0 ? t.bullets / t.frames : 0;
}
BENCHMARK(BM_BattleFrame60Units)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// The mean frame of each size run so far, for the ratio at 240.
double gMeanAt60 = 0;

void BM_BattleFrameScaling(benchmark::State& state) {
  const int units = int(state.range(0));
  Battle battle(units);
  const FrameTimes t = RunFrames(state, battle);
  const double mean = Mean(t.cpu);
  if (units == 60) gMeanAt60 = mean;
  state.counters["mean_ms"] = mean;
  state.counters["p99_cpu_ms"] = t.cpu.empty() ? 0 : Percentile(t.cpu, 99);
  state.counters["units"] = double(ActorManager::Instance().UnitDict.size());
  if (units == 240 && gMeanAt60 > 0) state.counters["vs_60_units"] = mean / gMeanAt60;
  state.counters["state"] = bench::StateCounter(t.fingerprint);
}
BENCHMARK(BM_BattleFrameScaling)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Arg(240)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
