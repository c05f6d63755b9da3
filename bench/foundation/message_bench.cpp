// Messages and state switches, the two hot paths of the foundation:
// - a message with two parameters taken from the pool, delivered by the
//   game-state hub to its main state and three sub-states, and returned
//   (goal: at most 150 ns and, warm, no allocation);
// - a message's parameters alone: a two-item set made, read and released
//   (goal: at most 60 ns, `allocations_per_set` 0 once warm);
// - a deferred switch of a one-state machine without rollback, applied by
//   its Update (goal: at most 200 ns; no allocation).
#include <benchmark/benchmark.h>

#include "app/game_state_base.h"
#include "bench/alloc_counter.h"
#include "foundation/single_finite_state_machine.h"

namespace qm {
namespace {

int gHandled = 0;

class BenchMain : public GameState_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    if (msg.Msg == "OnCastleHP") gHandled += Cast<int, float>(msg.InParams)->item1;
  }
};
class BenchSub : public GameSubState_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    if (msg.Msg == "OnCastleDamage") ++gHandled;
  }
};
class BenchSubB : public BenchSub {};
class BenchSubC : public BenchSub {};

void BM_SendTwoParameterMessage(benchmark::State& state) {
  Engine engine;
  GameStateManager& hub = GameStateManager::Instance();
  hub.SetNextStateImmediately<BenchMain>();
  hub.AddSubStateImmediately<BenchSub>();
  hub.AddSubStateImmediately<BenchSubB>();
  hub.AddSubStateImmediately<BenchSubC>();
  GameStateManager::Send("OnCastleHP", 1, 0.5f);  // warms the pool
  long before = bench::HeapAllocations();
  for (auto _ : state) GameStateManager::Send("OnCastleHP", 1, 0.5f);
  state.counters["allocations_per_message"] =
      benchmark::Counter(double(bench::HeapAllocations() - before) / double(state.iterations()));
  benchmark::DoNotOptimize(gHandled);
}
BENCHMARK(BM_SendTwoParameterMessage)->Iterations(1'000'000);

void BM_MakeParameterSet(benchmark::State& state) {
  benchmark::DoNotOptimize(CreateEventParam(1, 0.5f));  // warms the pool
  long before = bench::HeapAllocations();
  int sum = 0;
  for (auto _ : state) {
    ParamSet set = CreateEventParam(sum, 0.5f);
    sum += Cast<int, float>(set)->item1 + 1;
    benchmark::DoNotOptimize(set);
  }
  state.counters["allocations_per_set"] =
      benchmark::Counter(double(bench::HeapAllocations() - before) / double(state.iterations()));
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_MakeParameterSet)->Iterations(2'000'000);

struct Owner {};
class StateA : public FiniteState<Owner> {
 public:
  int entered = 0;
  void OnEnter() override { ++entered; }
};
class StateB : public FiniteState<Owner> {};

void BM_DeferredStateSwitch(benchmark::State& state) {
  Owner owner;
  SingleFiniteStateMachine<Owner> fsm(&owner, false);
  fsm.SetNextState<StateA>();
  fsm.Update();
  fsm.SetNextState<StateB>();
  fsm.Update();  // both objects made and stored
  long before = bench::HeapAllocations();
  bool toA = true;
  for (auto _ : state) {
    if (toA) fsm.SetNextState<StateA>();
    else fsm.SetNextState<StateB>();
    fsm.Update();
    toA = !toA;
  }
  state.counters["allocations_per_switch"] =
      benchmark::Counter(double(bench::HeapAllocations() - before) / double(state.iterations()));
}
BENCHMARK(BM_DeferredStateSwitch);

}  // namespace
}  // namespace qm
