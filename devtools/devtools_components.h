// The component names of the developer tools, which only the test build's
// own scenes place: "DevToolsScene" (console, test-mode panel, cheats) and
// "DevTestScene" (the movement and input probes).
#pragma once

#include <string_view>

namespace qm {

class ComponentRegistry;
class Engine;

inline constexpr std::string_view kDevToolsSceneName = "DevToolsScene";
inline constexpr std::string_view kDevToolsTestSceneName = "DevTestScene";
inline constexpr std::string_view kDevtoolsComponentNames[] = {
    "Console", "CheatSystem", "UIOstrel", "UIOstrelHelp", "FollowMouse", "MoveUpDown", "NavTest", "PatrolWaypoint",
    "TestBehavieor", "Move", "ClickToMoveTest", "TestModeManager", "TestModeElement"};

void RegisterDevtoolsComponents(ComponentRegistry& registry);

// Builds the developer tools' scene beside the first scene; its objects keep
// themselves across scene changes. False (logged) when the scene is missing.
bool LoadDevToolsScene(Engine& engine);

}  // namespace qm
