// Cost of the physics queries battle code asks every frame, among 200
// colliders spread over a battle field.
// Goal: a circle cast among 200 colliders in at most 20 us.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

namespace qm {
namespace {

struct Field {
  Field() : physics(Physics2D::Of(engine)) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-5, 5), y(-9, 9), size(0.3f, 0.7f);
    // Side walls, as on the battle field, then units and obstacles.
    for (float wx : {-5.5f, 5.5f}) {
      GameObject& wall = engine.world().CreateObject("wall");
      wall.SetLayer(9);
      wall.transform().SetPosition({wx, 0, 0});
      wall.AddComponent<BoxCollider2D>().SetSize({1, 20});
    }
    for (int i = 0; i < 198; ++i) {
      GameObject& obj = engine.world().CreateObject("unit");
      obj.SetLayer(8 + i % 3);
      obj.transform().SetPosition({x(rng), y(rng), 0});
      if (i % 4 == 0) {
        obj.AddComponent<BoxCollider2D>().SetSize({size(rng), size(rng)});
      } else {
        obj.AddComponent<CircleCollider2D>().SetRadius(size(rng) * 0.5f);
      }
    }
    std::uniform_real_distribution<float> angle(0, 2 * kPi);
    for (int i = 0; i < 256; ++i) {
      float a = angle(rng);
      probes.push_back({{x(rng), y(rng)}, {std::cos(a), std::sin(a)}});
    }
  }
  struct Probe {
    Vector2 origin, direction;
  };
  Engine engine;
  Physics2D& physics;
  std::vector<Probe> probes;
};

// A sliding unit's cast each frame: radius 0.4, a couple of frames of travel.
void BM_CircleCastAllShort(benchmark::State& state) {
  Field f;
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = f.probes[i++ % f.probes.size()];
    benchmark::DoNotOptimize(f.physics.CircleCastAll(p.origin, 0.4f, p.direction, 0.5f));
  }
}
BENCHMARK(BM_CircleCastAllShort)->Unit(benchmark::kMicrosecond);

// The aim sweep and the castle AI's bank shots: first hit, unlimited distance.
void BM_CircleCastUnlimited(benchmark::State& state) {
  Field f;
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = f.probes[i++ % f.probes.size()];
    benchmark::DoNotOptimize(f.physics.CircleCast(p.origin, 0.4f, p.direction, kUnlimited, (1 << 8) | (1 << 9)));
  }
}
BENCHMARK(BM_CircleCastUnlimited)->Unit(benchmark::kMicrosecond);

// Every hit across the whole field.
void BM_CircleCastAllAcrossField(benchmark::State& state) {
  Field f;
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = f.probes[i++ % f.probes.size()];
    benchmark::DoNotOptimize(f.physics.CircleCastAll(p.origin, 0.4f, p.direction, 20));
  }
}
BENCHMARK(BM_CircleCastAllAcrossField)->Unit(benchmark::kMicrosecond);

// A unit's target search: every collider within its sight.
void BM_OverlapCircleAll(benchmark::State& state) {
  Field f;
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = f.probes[i++ % f.probes.size()];
    benchmark::DoNotOptimize(f.physics.OverlapCircleAll(p.origin, 3));
  }
}
BENCHMARK(BM_OverlapCircleAll)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
