// How the game binary sets the engine up and starts the game: the engine's
// services, the component names scene files use, the platform services and
// the UI framework the start-up talks to, then the first scene, "TitleScene",
// whose GameStart boots the run.
#pragma once

#include <string>

#include "engine/backend/application.h"
#include "engine/core/math.h"

namespace qm {

// The title scene's colours, which the headless run test looks for.
struct BootColours {
  static constexpr Color kSky = Color::FromRgba8(34, 52, 88);
  static constexpr Color kField = Color::FromRgba8(74, 128, 66);
  static constexpr Color kEmblem = Color::FromRgba8(232, 186, 64);
};

inline constexpr const char* kFirstScene = "TitleScene";

class ComponentRegistry;

// Every component name the game's scenes and templates use.
void RegisterGameComponents(ComponentRegistry& registry);

Application MakeGameApplication();

// True in the test build, which carries the developer tools.
bool IsTestBuild();

// Hands the --console and --console-script lines to the run. False, with
// `error` saying why and nothing to run, in the player's build or for a
// script that cannot be read or has bad lines (each named with its line).
bool AddConsoleOptions(Application& app, const RunOptions& options, std::string& error);

}  // namespace qm
