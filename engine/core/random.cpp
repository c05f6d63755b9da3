/*
 * Produces repeatable pseudo-random values from a 64-bit seed. NextU64 alone advances the
 * four-word state, and floats, integers, points and GUID text are all built from its output, so a
 * seed replays only if the draws come in the same order. RandomStreams keeps separate generators,
 * so that order matters only within each one.
 */
#include "engine/core/random.h"

#include <cmath>

namespace qm {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::SetSeed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  // Distinct inputs to SplitMix give distinct outputs, so the four words cannot all be zero, a
  // state the generator would never leave.
  for (auto& s : state_) s = SplitMix(x);
}

uint64_t Random::NextU64() {
  // xoshiro256**: fast, small state, good enough for gameplay.
  uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

float Random::Value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
  return float(NextU64() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  // Returns without drawing, so the sequence does not move.
  if (max <= min) return min;
  // Widened first because the difference can exceed an int: the full int range spans 4294967295.
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t(NextU64() % span));
}

Vector2 Random::InsideUnitCircle() {
  // Points outside the circle are rejected, which keeps the density even but makes the number of
  // draws vary.
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

std::string Random::NewGuid() {
  uint64_t hi = NextU64(), lo = NextU64();
  hi = (hi & ~0xF000ull) | 0x4000ull;                          // version 4
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 10xx
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  auto put = [&](uint64_t v, int nibbles) {
    for (int i = nibbles - 1; i >= 0; --i) out.push_back(kHex[(v >> (i * 4)) & 0xF]);
  };
  // Groups of 8-4-4-4-12 digits; the version digit leads the third and the variant bits lead the
  // fourth.
  put(hi >> 32, 8);
  out.push_back('-');
  put((hi >> 16) & 0xFFFF, 4);
  out.push_back('-');
  put(hi & 0xFFFF, 4);
  out.push_back('-');
  put(lo >> 48, 4);
  out.push_back('-');
  put(lo & 0xFFFFFFFFFFFFull, 12);
  return out;
}

void RandomStreams::SetSeed(uint64_t seed) {
  seed_ = seed;
  // The game stream takes the run seed itself (a run replays as it did with
  // one stream); the others take well-mixed seeds of their own (splitmix64).
  game().SetSeed(seed);
  uint64_t x = seed;
  // The list order decides which derived seed each stream gets, so changing it changes replays.
  for (RandomStream stream : {RandomStream::Battle, RandomStream::Cosmetic}) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    Get(stream).SetSeed(z ^ (z >> 31));
  }
}

}  // namespace qm
