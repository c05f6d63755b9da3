#include "foundation/util_chance.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/collection_extensions.h"

namespace qm::Util {

Random& Rng() { return Engine::Get().random(); }

float GetProbability01() { return Rng().Value(); }
float GetProbability() { return Rng().Range(0.0f, 100.0f); }
bool IsProbability01(float probability) { return Rng().Value() <= probability; }
bool IsProbability(int probability) { return GetProbability() < float(probability); }
bool IsProbability(float probability) { return GetProbability() < probability; }
bool IsProbability(double probability) { return double(GetProbability()) < probability; }

int WeightedIndex(const std::vector<float>& weights, float draw, float weightScale) {
  float sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i] * weightScale;
    if (sum > draw) return int(i);
  }
  return 0;
}

int Probability01Index(const std::vector<float>& weights) { return WeightedIndex(weights, Rng().Value(), 1); }
int ProbabilityRateIndex(const std::vector<float>& weights) { return WeightedIndex(weights, GetProbability(), 100); }

std::vector<int> ProbabilityDivision(float total, float divide) {
  std::vector<int> parts;
  if (!(divide > 0) || !(total > 0) || !std::isfinite(total) || !std::isfinite(divide)) return parts;
  float part = std::ceil(total / divide);
  if (part > float(std::numeric_limits<int>::max())) {
    Log::Error("ProbabilityDivision: parts of " + std::to_string(part) + " do not fit a whole number");
    return parts;
  }
  for (int i = 1;; ++i) {
    total -= part;
    if ((total + part) / part >= 1) {
      parts.push_back(int(part));
    } else {
      parts.push_back(int(part + total));  // what was left
    }
    if (float(i) >= divide || !(total > 0)) break;
  }
  ListExtensions::Shuffle(parts);
  return parts;
}

}  // namespace qm::Util
