// One navigation step of a busy battle: 60 agents crossing a walled field
// with medium-quality avoidance. Goal: at most 0.3 ms per step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_world.h"

namespace qm {
namespace {

constexpr int kAgents = 60;
constexpr float kFrame = 1.0f / 60.0f;

// A field the size of a battle: a tall band with a Ready area at either end
// and a pillar in the middle.
NavField BattleField() {
  NavField field;
  field.band = {-5, -8, 10, 16};
  field.AddArea(NavArea::Ready, Rect{-5, -8, 10, 2});
  field.AddArea(NavArea::Ready, Rect{-5, 6, 10, 2});
  field.AddWall(Rect{-0.5f, -0.5f, 1, 1});
  return field;
}

struct Battle {
  std::unique_ptr<NavWorld> world;
  std::vector<std::unique_ptr<NavAgent>> agents;
  std::vector<Vector2> goals;
};

// Two armies of 30 in rows at either end, each agent heading for the
// opposite end so they all meet in the middle.
Battle MakeBattle() {
  Battle b;
  b.world = NavWorld::Build(BattleField()).world;
  NavAgentSettings settings;
  settings.avoidance = NavAvoidance::MediumQuality;
  settings.radius = 0.35f;
  for (int i = 0; i < kAgents; ++i) {
    const int side = i % 2;
    const int slot = i / 2;
    const float x = -4.0f + 0.8f * float(slot % 10) + 0.4f * float((slot / 10) % 2);
    const float y = (side == 0 ? -6.5f : 6.5f) + (side == 0 ? 1.0f : -1.0f) * float(slot / 10);
    b.agents.push_back(b.world->CreateAgent(FieldToNav({x, y}), settings));
    b.goals.push_back({-x, -y});
    b.agents.back()->SetDestination(FieldToNav(b.goals.back()));
  }
  return b;
}

// Agents that arrive turn round, so the crowd stays busy for any run length.
void KeepWalking(Battle& b) {
  for (int i = 0; i < kAgents; ++i) {
    if (b.agents[size_t(i)]->hasPath()) continue;
    b.goals[size_t(i)] = -b.goals[size_t(i)];
    b.agents[size_t(i)]->SetDestination(FieldToNav(b.goals[size_t(i)]));
  }
}

void BM_CrowdUpdate60(benchmark::State& state) {
  Battle b = MakeBattle();
  for (int i = 0; i < 90; ++i) b.world->Update(kFrame);  // into the thick of it
  for (auto _ : state) {
    b.world->Update(kFrame);
    state.PauseTiming();
    KeepWalking(b);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CrowdUpdate60)->Unit(benchmark::kMicrosecond);

// The chase tasks set every unit's destination again each frame.
void BM_CrowdUpdate60RetargetingEveryFrame(benchmark::State& state) {
  Battle b = MakeBattle();
  for (int i = 0; i < 90; ++i) b.world->Update(kFrame);
  for (auto _ : state) {
    for (int i = 0; i < kAgents; ++i) b.agents[size_t(i)]->SetDestination(FieldToNav(b.goals[size_t(i)]));
    b.world->Update(kFrame);
    state.PauseTiming();
    KeepWalking(b);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CrowdUpdate60RetargetingEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
