// The battle benches' shared stage: an engine on the battle's fixed step
// over a fixed server clock, the shipped tables, templates and components,
// the pools, the project's layers, a walled field with its navigation and a
// seeded battle stream. Each bench adds its own battle on top.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "foundation/game_clock.h"

namespace qm {

class GameData;
class UnitCharacter;
class UnitMonster;

namespace bench {

class FixedServerClock : public IServerClock {
 public:
  uint64_t ServerTimeMilliseconds() const override { return 1798761600000ull; }
};

struct BenchWall {
  const char* layer;
  Vector2 at, size;
};

struct BattleStageOptions {
  std::vector<BenchWall> walls;
  Rect navBand;  // where units may walk
  uint64_t seed = 1;
  // What the bench needs besides the units: drawn views, the aiming and
  // castle AI templates and the battle rules' components.
  bool renderComponents = false;
  bool battleComponents = false;
  std::vector<const char*> pools = {"ActorPool"};
  // Runs on the live state right after its start, before the engine's set-up.
  std::function<void(GameData&)> prepareGame;
};

// The tall field of a whole battle (the shipped scenes' walls).
std::vector<BenchWall> BattleFieldWalls();
inline constexpr Rect kBattleFieldBand{-5.5f, -10.5f, 11, 21};

class BattleStage {
 public:
  explicit BattleStage(const BattleStageOptions& options);
  ~BattleStage();
  BattleStage(const BattleStage&) = delete;
  BattleStage& operator=(const BattleStage&) = delete;

  FixedServerClock server;
  Engine engine;

 private:
  void Wall(const BenchWall& wall);
};

// Both sides' units of a frame bench on a field `scale` times the 60-unit
// one around `centre`: half of `units` a side in rows at its ends, launched
// and thrown toward each other at slight angles, tough enough that all stay
// on the field while they fight.
struct FieldedUnits {
  std::vector<Ref<UnitCharacter>> characters;
  std::vector<Ref<UnitMonster>> monsters;
};
void FieldUnits(Engine& engine, int units, float scale, Vector2 centre, FieldedUnits& into);

// The figure a battle bench reports: game seconds per wall-clock second.
double TimesRealTime(double gameSeconds, double wallSeconds);

// A short fingerprint of the battle units' state, folded into `into`: a
// speed-up that changes a battle's course changes it.
void FoldBattleState(uint64_t& into);
inline double StateCounter(uint64_t fingerprint) { return double(fingerprint % 1000000); }

// The whole-battle benches: each iteration builds a `Battle` from `seed`
// (untimed), times its Play() to the written result and reports game time
// per wall time ("x_real_time"), the state fingerprint and the launches.
// `Battle` has Play() (false when no result came), `engine` and `launches`.
template <class Battle>
void RunWholeBattles(benchmark::State& state, uint64_t seed) {
  double gameSeconds = 0, wallSeconds = 0;
  int launches = 0;
  uint64_t fingerprint = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto battle = std::make_unique<Battle>(seed);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    bool done = battle->Play();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += battle->engine.time().unscaledTime;
    launches += battle->launches;
    FoldBattleState(fingerprint);
    if (!done) state.SkipWithError("the battle never reached its result");
    state.PauseTiming();
    battle.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = TimesRealTime(gameSeconds, wallSeconds);
  state.counters["state"] = StateCounter(fingerprint);
  state.counters["launches"] = benchmark::Counter(launches, benchmark::Counter::kAvgIterations);
}

}  // namespace bench
}  // namespace qm
