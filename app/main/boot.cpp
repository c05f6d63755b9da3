/*
 * Builds the callbacks the engine drives the game through: setup once, a framebuffer lookup for
 * frames, and a closing log line. Setup is a chain in which the content folder, layers, graphics,
 * component names, services and UI come before the first scene is loaded. A missing folder or a
 * scene that fails to load ends the run with the start-up-stopped status. Console lines join by
 * wrapping the setup callback, so they start after it.
 */
#include "app/main/boot.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/app_components.h"
#include "app/reference.h"
#include "app/flow/game_scene_manager.h"
#include "app/flow/game_popups.h"
#include "app/flow/game_start.h"
#include "app/flow/startup_asset_check.h"
#include "app/flow/ui_startup.h"
#include "app/main/battle_outcome_line.h"
#include "app/main/services_startup.h"
#include "battle/flow/ai/castle_ai_components.h"
#include "battle/flow/aiming/aiming_components.h"
#include "battle/flow/rules/rules_components.h"
#include "battle/flow/ui/battle_ui_components.h"
#include "battle/units/battle_state_hash.h"
#include "battle/units/unit_components.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_components.h"
#include "engine/core/log.h"
#include "engine/core/state_hash.h"
#include "engine/render/render_system.h"
#include "lobby/lobby_components.h"
#include "engine/text/graphics.h"
#include "ui/ui_components.h"
#include "ui/widgets/widget_components.h"
#ifdef QM_DEVTOOLS
#include "devtools/console_script.h"
#include "devtools/devtools_components.h"
#endif

namespace qm {

// Runs before the first LoadScene, because scene files refer to components by these names. A new
// component library needs its own call here.
void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterAnimationComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterAppComponents(registry);
  RegisterUIComponents(registry);
  RegisterWidgetComponents(registry);
  RegisterBattleUIComponents(registry);
  RegisterUnitComponents(registry);
  RegisterAimingComponents(registry);
  RegisterCastleAIComponents(registry);
  RegisterRulesComponents(registry);
  RegisterStartupComponents(registry);
  RegisterLobbyComponents(registry);
  RegisterPopupComponents(registry);
#ifdef QM_DEVTOOLS
  RegisterDevtoolsComponents(registry);
#endif
}

Application MakeGameApplication() {
  Application app;
  // Nothing here runs when the Application is made; the engine has to exist first and is handed in
  // on the call.
  app.setup = [](Engine& engine) {
    // Without its content the game has no scene to start: say which folder
    // and stop, rather than wait on a title that never loads.
    const std::string& contentDir = InstallResources(engine).contentDir();
    // The error_code overload reports a missing or unreadable path as false instead of throwing,
    // and a plain file at that path is refused too.
    if (std::error_code ec; !std::filesystem::is_directory(contentDir, ec)) {
      const std::string why = "the content folder " + contentDir + " does not exist";
      Log::Error("Start-up stopped: " + why);
      if (engine.config().headless) std::printf("Start-up stopped: %s\n", why.c_str());
      // Returning at once matters: the later steps would load scenes from a folder that is not
      // there.
      engine.RequestQuit(GameSceneManager::kStartupStoppedExitStatus);
      return;
    }
    // Scene files name the field's layers, so they exist before any scene loads.
    Reference::InstallProjectLayers(engine.layers());
    InstallGraphics(engine);
    RegisterGameComponents(engine.Service<ComponentRegistry>());
    InstallServices(engine);
    InstallGameUI(engine);
    engine.AddService(std::make_unique<BattleOutcomeLine>());
    if (AnswerStartupPopupsHeadless(engine)) Log::Info("Headless without an input script: the start-up popups are answered by " + std::string(kStartupTapScript));
    // A replayed run must leave the same profile behind.
    engine.Service<StateHash>().Add("profile", [](StateHasher& hash) { hash.Add(Data::Game().SaveToCloudJson()); });
    // Battle state is hashed under its own name, apart from the profile.
    engine.Service<StateHash>().Add("battle", AddBattleState);
    Log::Info("Quillmarch " + engine.device().appVersion + (engine.config().headless ? " (headless)" : "") +
              ": screen " + std::to_string(engine.screenWidth()) + "x" + std::to_string(engine.screenHeight()));
    if (!engine.scenes().LoadScene(kFirstScene)) {
      // Nothing can show without it, not even the alert: the start stops here,
      // naming what is wrong with the files.
      std::string why = std::string("the first scene \"") + kFirstScene + "\" did not load";
      // Each problem is appended after "; ", so the reason stays one sentence: two problems give:
      // the first scene "TitleScene" did not load; problem one; problem two.
      for (const std::string& problem : CheckStartupAssets(engine)) why += "; " + problem;
      Log::Error("Start-up stopped: " + why);
      // Printed with or without a window, unlike the missing-folder message, which is printed only
      // when headless.
      std::printf("Start-up stopped: %s\n", why.c_str());
      engine.SetExitStatus(GameSceneManager::kStartupStoppedExitStatus);
      engine.RequestQuit(GameSceneManager::kStartupStoppedExitStatus);
    }
#ifdef QM_DEVTOOLS
    else {
      // The else pairs with the LoadScene test across the #ifdef, so the tools scene is loaded
      // only over a first scene that did load. A statement placed between the two would break the
      // test build alone.
      LoadDevToolsScene(engine);
    }
#endif
  };
  // Null when no render system is installed, so the caller must cope with having no picture.
  // Otherwise the pointer is into the render system and lasts no longer than it does.
  app.frame = [](Engine& engine) -> const Framebuffer* {
    RenderSystem* render = engine.FindService<RenderSystem>();
    return render ? &render->framebuffer() : nullptr;
  };
  app.finish = [](Engine& engine) {
    const RenderSystem* render = engine.FindService<RenderSystem>();
    Log::Info("Ran " + std::to_string(engine.time().frameCount) + " frames (" +
              std::to_string(engine.time().unscaledTime) + " s), drew " +
              std::to_string(render ? render->framesDrawn() : 0));
  };
  return app;
}

// Settled at compile time by QM_DEVTOOLS; no option or setting changes it at run time.
bool IsTestBuild() {
#ifdef QM_DEVTOOLS
  return true;
#else
  return false;
#endif
}

// With neither option given it succeeds in both builds and leaves the setup as it was. The
// application is changed only in the last step, after the script has been read and parsed, so a
// false return leaves it untouched.
bool AddConsoleOptions(Application& app, const RunOptions& options, std::string& error) {
  if (options.consoleLines.empty() && options.consoleScript.empty()) return true;
#ifndef QM_DEVTOOLS
  (void)app;
  error = "--console and --console-script need a test build (configure with -DQM_DEVTOOLS=ON)";
  return false;
#else
  std::vector<ConsoleScriptLine> script;
  if (!options.consoleScript.empty()) {
    // Binary mode hands the parser the file's bytes as they are, line endings included, the same
    // on every platform.
    std::ifstream file(options.consoleScript, std::ios::binary);
    if (!file) {
      error = "cannot read the console script " + options.consoleScript;
      return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> errors;
    // One bad line rejects the whole script. The errors are gathered first and listed together,
    // each indented on its own line.
    if (!ParseConsoleScript(text.str(), options.consoleScript, script, errors)) {
      error = "the console script has bad lines, nothing runs:";
      for (const std::string& e : errors) error += "\n  " + e;
      return false;
    }
  }
  std::vector<std::string> lines = SplitConsoleLines(options.consoleLines);
  // The old setup is copied out before app.setup is overwritten; a lambda that called app.setup
  // itself would call itself without end. The lines and script are moved into the lambda because
  // these locals are gone by the time it runs.
  auto setup = app.setup;
  app.setup = [setup, lines = std::move(lines), script = std::move(script)](Engine& engine) {
    // The guard is needed because calling an empty std::function throws. The game's setup goes
    // first, so the lines start once its services and first scene have been dealt with.
    if (setup) setup(engine);
    StartConsoleLines(engine, lines, script);
  };
  return true;
#endif
}

}  // namespace qm
