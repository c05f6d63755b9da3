// One battle frame with 60 units sliding and fighting on the shipped tables
// and graphs (graphs, slides, casts, actions, damage and navigation) and 40
// bullets in flight; the units' views are on, nothing is drawn. Each frame is
// one fixed step.
// Goal: p99 of a frame at most 1 ms.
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

BattleStageOptions FrameStage() {
  BattleStageOptions options;
  options.walls = {{"Wall", {-4.5f, 0}, {1, 14}}, {"Wall", {4.5f, 0}, {1, 14}}, {"WallTop", {0, 6.5f}, {10, 1}},
                   {"WallBottom", {0, -6.5f}, {10, 1}}};
  options.navBand = Rect{-4, -6, 8, 12};
  options.seed = 5;
  options.renderComponents = true;
  options.pools = {"ActorPool", "BulletPool"};
  options.prepareGame = [](GameData& game) { game.DungeonType = eDungeonType::Arena; };
  return options;
}

struct Battle {
  Battle() : stage(FrameStage()) {}
  // Thirty of each side, launched and thrown at slight angles; tough enough
  // that all sixty stay on the field while they fight.
  void Field() {
    ActorManager& actors = ActorManager::Instance();
    const char* cards[] = {"Card_10001", "Card_10002", "Card_10003", "Card_10004", "Card_10011", "Card_10024"};
    const char* monsters[] = {"Monster_10001", "Monster_10002", "Monster_10003", "Monster_10024", "Monster_10040"};
    Random& stream = engine.random(RandomStream::Battle);
    for (int i = 0; i < 30; ++i) {
      float x = -3.5f + 7 * float(i % 10) / 9, y = float(i / 10);
      if (CardData* card = Data::Game().GetCardData(cards[i % 6]))
        if (UnitCharacter* unit = actors.CloneCharacter(*card, eTeamType::Mine, 1)) {
          unit->SetPosition({x, -5 + y * 0.8f, 0});
          unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
          unit->AIPath()->SetObstacleAvoidanceType(0);
          Toughen(*unit);
          unit->OnShot();
          unit->SetSlingVelocity({stream.Range(-1.f, 1.f), -stream.Range(3.f, 6.f), 0});
          unit->OnStartBehaviour();
          characters.emplace_back(unit);
        }
      if (UnitMonster* unit = actors.CloneMonster(monsters[i % 5], 1)) {
        unit->SetPosition({x, 5 - y * 0.8f, 0});
        unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
        unit->AIPath()->SetObstacleAvoidanceType(0);
        Toughen(*unit);
        unit->UnitModel()->slingData->IsShot = true;
        unit->OnStartBehaviour();
        unit->SetSlingVelocity({stream.Range(-1.f, 1.f), stream.Range(1.f, 3.f), 0});
        this->monsters.emplace_back(unit);
      }
    }
  }
  static void Toughen(GameUnit& unit) {
    unit.UnitModel()->GetActorData()->Ability->SetStat(eStatType::Hp, 1e6f, true);
  }
  // Arrows from the characters at the monsters until 40 are in flight.
  void Bullets() {
    Random& stream = engine.random(RandomStream::Cosmetic);
    auto& flying = ActorManager::Instance().ProjectileList;
    for (int tries = 0; flying.size() < 40 && tries < 80; ++tries) {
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
  BattleStage stage;
  Engine& engine = stage.engine;
  std::vector<Ref<UnitCharacter>> characters;
  std::vector<Ref<UnitMonster>> monsters;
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

void BM_BattleFrame60Units(benchmark::State& state) {
  Battle battle;
  std::vector<double> frames, cpuFrames;
  int frame = 0;
  double bullets = 0;
  uint64_t fingerprint = 0;
  for (auto _ : state) {
    if (frame % 150 == 0) {
      // A fresh field every 3 s of battle, so 60 units stay on it.
      state.PauseTiming();
      bench::FoldBattleState(fingerprint);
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
    bullets += double(ActorManager::Instance().ProjectileList.size());
    state.ResumeTiming();
    double cpuStart = ThreadCpuMilliseconds();
    auto start = std::chrono::steady_clock::now();
    battle.engine.Step();
    auto end = std::chrono::steady_clock::now();
    cpuFrames.push_back(ThreadCpuMilliseconds() - cpuStart);
    frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    ++frame;
  }
  if (!frames.empty()) {
    state.counters["p50_ms"] = Percentile(frames, 50);
    state.counters["p99_ms"] = Percentile(frames, 99);
    // The same frames in this thread's own CPU time: on a loaded machine the
    // wall-clock tail is mostly the scheduler's, and this shows what is ours.
    state.counters["p99_cpu_ms"] = Percentile(cpuFrames, 99);
  }
  bench::FoldBattleState(fingerprint);
  state.counters["state"] = bench::StateCounter(fingerprint);
  state.counters["units"] = double(ActorManager::Instance().UnitDict.size());
  state.counters["bullets"] = frame > 0 ? bullets / frame : 0;
}
BENCHMARK(BM_BattleFrame60Units)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
