/*
 * Connects the developer tools to the engine: one function ties component names to their classes,
 * the other builds the scene that uses the tools. Registration has to come first, since the
 * scene's components are found by name.
 */
#include "devtools/devtools_components.h"

#include <string>

#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "devtools/test_mode_panel.h"
#include "devtools/test_scripts.h"
#include "devtools/ui_ostrel.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm {

// The strings are the names scenes refer to, and kDevtoolsComponentNames in the header repeats
// them; a component added or renamed here needs the same change there.
void RegisterDevtoolsComponents(ComponentRegistry& registry) {
  registry.Register<Ostrel::Console>("Console");
  registry.Register<CheatSystem>("CheatSystem");
  registry.Register<UIOstrel>("UIOstrel");
  registry.Register<UIOstrelHelp>("UIOstrelHelp");
  registry.Register<FollowMouse>("FollowMouse");
  registry.Register<MoveUpDown>("MoveUpDown");
  registry.Register<NavTest>("NavTest");
  registry.Register<PatrolWaypoint>("PatrolWaypoint");
  registry.Register<TestBehavieor>("TestBehavieor");
  registry.Register<Move>("Move");
  registry.Register<ClickToMoveTest>("ClickToMoveTest");
  registry.Register<TestModeManager>("TestModeManager");
  registry.Register<TestModeElement>("TestModeElement");
}

bool LoadDevToolsScene(Engine& engine) {
  Resources* resources = engine.FindService<Resources>();
  // A missing Resources service is reported and returned like a scene that failed to build.
  if (!resources || !resources->BuildSceneFile(std::string(kDevToolsSceneName), false)) {
    Log::Error("The developer tools' scene \"" + std::string(kDevToolsSceneName) + "\" did not load");
    return false;
  }
  return true;
}

}  // namespace qm
