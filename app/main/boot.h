// How the game binary sets the engine up and starts the game: the engine's
// services, the component names scene files use, the platform services and
// the stand-in UI the start-up talks to, then the first scene, "TitleScene",
// whose GameStart boots the run.
#pragma once

#include "engine/backend/application.h"
#include "engine/core/math.h"

namespace qm {

// The title scene's colours, which the headless run test looks for.
struct BootColours {
  static constexpr Color kSky = Color::FromRgba8(34, 52, 88);
  static constexpr Color kField = Color::FromRgba8(74, 128, 66);
  static constexpr Color kEmblem = Color::FromRgba8(232, 186, 64);
};

// Until the popups of the UI framework land, the stand-in UI answers each
// start-up popup (terms, consent, prologue, alerts) after this many seconds.
inline constexpr double kStandInPopupAnswerSeconds = 1.0;

inline constexpr const char* kFirstScene = "TitleScene";

Application MakeGameApplication();

}  // namespace qm
