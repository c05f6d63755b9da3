// What the battle actors show and play beside the simulation: pooled
// effects, sounds, camera shakes and the messages for the battle display.
// Each is skipped quietly when its service is absent (headless tests).
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace qm::battle {

void PlaySound(std::string_view key);
// Shows the pooled effect at `position`; a duration of 0 keeps its own.
void ShowEffect(std::string_view name, Vector3 position, float duration = 0);
void ShakeCamera(float power, float duration);

}  // namespace qm::battle
