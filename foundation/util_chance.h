// Util's chance tests, weighted index draws and the split of a total into
// shuffled parts. Every draw names its purpose's stream of the running
// engine, so a seed replays them and a draw for one purpose never moves
// another: float draws include both ends, integer draws exclude their maximum.
#pragma once

#include <vector>

#include "engine/core/random.h"

namespace qm::Util {

inline constexpr float Per2Rate = 0.01f;
inline constexpr float Rate2Per = 100;

// The engine's stream for that purpose.
Random& Rng(RandomStream stream);

float GetProbability01(RandomStream stream);  // [0, 1]
float GetProbability(RandomStream stream);    // [0, 100]
// A draw in [0, 1] at or below probability: 1 always passes, 0 only on a draw of exactly 0.
bool IsProbability01(RandomStream stream, float probability);
// A draw in [0, 100] below probability: 0 never passes.
bool IsProbability(RandomStream stream, int probability);
bool IsProbability(RandomStream stream, float probability);
bool IsProbability(RandomStream stream, double probability);

// The first index at which the running sum of weight x weightScale is above
// draw; 0 when the weights run out first. The rule behind both draws below.
int WeightedIndex(const std::vector<float>& weights, float draw, float weightScale);
int Probability01Index(RandomStream stream, const std::vector<float>& weights);    // on a draw in [0, 1]
int ProbabilityRateIndex(RandomStream stream, const std::vector<float>& weights);  // on a draw in [0, 100], weights x 100

// total split into parts of ceil(total / divide), the last taking what is
// left, in shuffled order: 10 in 3 gives 4, 4 and 2. Empty when either is
// not a positive finite number.
std::vector<int> ProbabilityDivision(RandomStream stream, float total, float divide);

}  // namespace qm::Util
