// The one seedable random source of the game, so a seed reproduces a run.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace qm {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { SetSeed(seed); }
  void SetSeed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  uint64_t NextU64();
  // In [0, 1], both ends included.
  float Value();
  // In [min, max], both ends included.
  float Range(float min, float max);
  // In [min, max), the maximum excluded; `min` when max <= min.
  int Range(int min, int max);
  // Uniform inside the unit circle / sphere.
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();
  // A 36-character version-4 UUID text, lower-case hex.
  std::string NewGuid();

 private:
  uint64_t state_[4] = {};
  uint64_t seed_ = 1;
};

// What a draw is for. Each purpose has its own stream, so drawing for one
// never moves another: an effect's jitter cannot change the next battle.
enum class RandomStream {
  Game,      // draws outside battle: shop refresh, reward boxes, offers, nicknames
  Battle,    // every gameplay draw of a battle; reseeded at battle entry
  Cosmetic,  // effects, shakes and anything only drawn on screen
};

// The three streams, seeded together from one run seed (each its own
// derived seed) and the battle stream again from a battle's own seed.
class RandomStreams {
 public:
  explicit RandomStreams(uint64_t seed = 1) { SetSeed(seed); }
  void SetSeed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  Random& Get(RandomStream stream) { return streams_[int(stream)]; }
  Random& game() { return Get(RandomStream::Game); }
  Random& battle() { return Get(RandomStream::Battle); }
  Random& cosmetic() { return Get(RandomStream::Cosmetic); }

  // Reseeds the battle stream alone, from the seed kept in a battle's record.
  void SeedBattle(uint64_t battleSeed) { battle().SetSeed(battleSeed); }

 private:
  Random streams_[3];
  uint64_t seed_ = 1;
};

}  // namespace qm
