/*
 * Turns draws from the engine's purpose streams into pass or fail tests, weighted indices and a
 * shuffled split. The index draws differ only in scale and share WeightedIndex, which draws
 * nothing itself.
 */
#include "foundation/util_chance.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/collection_extensions.h"

namespace qm::Util {

Random& Rng(RandomStream stream) { return Engine::Get().random(stream); }

float GetProbability01(RandomStream stream) { return Rng(stream).Value(); }
float GetProbability(RandomStream stream) { return Rng(stream).Range(0.0f, 100.0f); }
bool IsProbability01(RandomStream stream, float probability) { return Rng(stream).Value() <= probability; }
bool IsProbability(RandomStream stream, int probability) { return GetProbability(stream) < float(probability); }
bool IsProbability(RandomStream stream, float probability) { return GetProbability(stream) < probability; }
bool IsProbability(RandomStream stream, double probability) { return double(GetProbability(stream)) < probability; }

// Weights 0.2, 0.3 and 0.5 with draw 0.4 sum to 0.2, then 0.5, so index 1 is chosen. The strict
// comparison lets a draw of 0 pass over a leading zero weight.
int WeightedIndex(const std::vector<float>& weights, float draw, float weightScale) {
  float sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i] * weightScale;
    if (sum > draw) return int(i);
  }
  return 0;
}

int Probability01Index(RandomStream stream, const std::vector<float>& weights) {
  return WeightedIndex(weights, Rng(stream).Value(), 1);
}
int ProbabilityRateIndex(RandomStream stream, const std::vector<float>& weights) {
  return WeightedIndex(weights, GetProbability(stream), 100);
}

std::vector<int> ProbabilityDivision(RandomStream stream, float total, float divide) {
  std::vector<int> parts;
  // The comparisons are negated so that NaN is refused too.
  if (!(divide > 0) || !(total > 0) || !std::isfinite(total) || !std::isfinite(divide)) return parts;
  float part = std::ceil(total / divide);
  if (part > float(std::numeric_limits<int>::max())) {
    Log::Error("ProbabilityDivision: parts of " + std::to_string(part) + " do not fit a whole number");
    return parts;
  }
  for (int i = 1;; ++i) {
    total -= part;
    // total is already reduced here, so adding part back tests whether a full part was available.
    // For 10 in 3, the remainders 6, 2 and -2 give 4, 4 and 2.
    if ((total + part) / part >= 1) {
      parts.push_back(int(part));
    } else {
      parts.push_back(int(part + total));  // what was left
    }
    // Rounding up can use the total early: 10 in 6 has parts of 2 and ends after five.
    if (float(i) >= divide || !(total > 0)) break;
  }
  ListExtensions::Shuffle(stream, parts);
  return parts;
}

}  // namespace qm::Util
