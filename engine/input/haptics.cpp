/*
 * Appends each request to a growing list that stays until ClearCalls, with the continuous values
 * limited before they are stored.
 */
#include "engine/input/haptics.h"

#include <algorithm>

namespace qm {

void Haptics::PlayContinuous(float intensity, float sharpness, double seconds) {
  calls_.push_back({HapticKind::Continuous, std::clamp(intensity, 0.0f, 1.0f), std::clamp(sharpness, 0.0f, 1.0f),
                    std::max(seconds, 0.0)});
}

void Haptics::PlaySoftImpact() { calls_.push_back({HapticKind::SoftImpact, 0, 0, 0}); }

}  // namespace qm
