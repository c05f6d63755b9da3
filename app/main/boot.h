// How the game binary sets the engine up and what it shows.
#pragma once

#include "engine/backend/application.h"
#include "engine/core/math.h"

namespace qm {

// The boot screen's colours, which the headless run test looks for.
struct BootColours {
  static constexpr Color kSky = Color::FromRgba8(34, 52, 88);
  static constexpr Color kField = Color::FromRgba8(74, 128, 66);
  static constexpr Color kEmblem = Color::FromRgba8(232, 186, 64);
};

Application MakeGameApplication();

}  // namespace qm
