// A stepped engine that boots the game in-process from a first scene, with
// the game's own content and data (tables, a new profile that is never
// written to disk), the start-up's stand-ins (local backend and platform
// services), the game's own UI seen through a probe, and logs of the game
// states entered and the scenes made active.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/flow/game_popups.h"
#include "app/app_components.h"
#include "app/flow/game_start.h"
#include "app/flow/game_state_trace.h"
#include "app/game_state_manager.h"
#include "app/platform_services.h"
#include "battle/flow/ai/castle_ai_components.h"
#include "battle/flow/ui/battle_ui_components.h"
#include "app/reference.h"
#include "battle/flow/aiming/aiming_components.h"
#include "battle/flow/rules/rules_components.h"
#include "battle/units/unit_components.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "foundation/global_data.h"
#include "lobby/lobby_components.h"
#include "tests/app/flow/ui_probe.h"
#include "tests/app/temp_content.h"
#include "ui/ui_components.h"
#include "ui/widgets/widget_components.h"
#include "tests/engine/core/painted_cache.h"

namespace qm::testing {

// Every "Game state: X" line, as X, in order.
class GameStateLog {
 public:
  GameStateLog() {
    id_ = Log::AddCallback([this](std::string_view text, std::string_view, LogKind) {
      if (text.starts_with(GameStateTrace::kPrefix)) states.emplace_back(text.substr(GameStateTrace::kPrefix.size()));
    });
  }
  ~GameStateLog() { Log::RemoveCallback(id_); }
  GameStateLog(const GameStateLog&) = delete;
  GameStateLog& operator=(const GameStateLog&) = delete;
  std::vector<std::string> states;

 private:
  int id_ = 0;
};

class StartupHarness {
 public:
  explicit StartupHarness(Engine& engine) : engine(engine), audio(engine.AddService(std::make_unique<AudioSystem>())) {
    Log::SetEcho(false);
    InstallResources(engine);
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterRenderComponents(registry);
    RegisterAnimationComponents(registry);
    RegisterAppComponents(registry);
    RegisterStartupComponents(registry);
    RegisterUIComponents(registry);
    RegisterWidgetComponents(registry);
    RegisterBattleUIComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterUnitComponents(registry);
    RegisterAimingComponents(registry);
    RegisterCastleAIComponents(registry);
    RegisterRulesComponents(registry);
    // The lobby scene's screen, as the game's boot registers it.
    RegisterLobbyComponents(registry);
    RegisterPopupComponents(registry);
    Reference::InstallProjectLayers(engine.layers());
    // The build flags the tests set themselves, whatever the asset says.
    ScriptableGlobalData& flags = GlobalData::Data();
    flags.IsTestMode = false;
    flags.IsDestroyData = false;
    flags.IsShowTutorial = false;
    flags.IsShowPrologue = false;
    audio.catalogue().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json");
    hub = std::make_unique<UIProbe>(engine);
  }
  ~StartupHarness() { Log::SetEcho(true); }
  StartupHarness(const StartupHarness&) = delete;
  StartupHarness& operator=(const StartupHarness&) = delete;

  // A saved profile for the start-up to load: a new one changed by `edit`,
  // written to a scratch folder that holds the profile from then on.
  void PlantProfile(const std::function<void(GameData&)>& edit) {
    engine.device().persistentDataPath = profileFolder.dir();
    ASSERT_TRUE(Data::InitializeTableData().ok);
    GameData& game = Data::Game();
    game.Initialize();
    game.OnStart();
    edit(game);
    ASSERT_TRUE(game.SaveData());
    Data::NewGameData();
  }

  // Accepts the terms beforehand, so the road does not stop at them.
  void AcceptTerms() { GlobalData::SetIsTerms(true); }
  void Boot(const std::string& firstScene = "TitleScene") {
    ASSERT_TRUE(engine.scenes().LoadScene(firstScene));
    NoteScene();
  }
  std::string CurrentState() const {
    GameState_Base* state = GameStateManager::IsValid() ? GameStateManager::Instance().GetCurrentState() : nullptr;
    return state ? state->Type().Name() : std::string();
  }
  // One frame; the active scene is noted when it changed.
  void Step() {
    engine.Step();
    NoteScene();
    hub->AfterFrame();
  }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  void StepSeconds(double seconds) {
    double end = engine.time().unscaledTime + seconds - 1e-9;
    while (engine.time().unscaledTime < end) Step();
  }
  // Steps until `condition` holds (true) or `maxFrames` pass (false).
  template <class F>
  bool StepUntil(F condition, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  bool StepUntilState(const std::string& name, int maxFrames = 3000) {
    return StepUntil([&] { return CurrentState() == name; }, maxFrames);
  }
  float LastProgress() const { return hub->progress.empty() ? -1 : hub->progress.back(); }
  int CountOf(const std::string& message) const {
    return int(std::count(hub->messages.begin(), hub->messages.end(), message));
  }

  LocalBackendService& backend() { return PlatformServices::LocalBackend(); }
  LocalPlatformServices& services() { return PlatformServices::LocalServices(); }
  // Whether the start-up loaded the static tables.
  static bool TablesLoaded() { return TableData::GetTableLocalizeData("Localize_Common_39") != nullptr; }
  // The run's asks for a save, and the delay of the last one.
  static int SaveRequests() { return Data::Autosave() ? Data::Autosave()->requestCount() : 0; }
  static float LastSaveDelay() { return Data::Autosave() ? Data::Autosave()->lastRequestDelay() : -1; }

  Engine& engine;
  AudioSystem& audio;
  TempContent profileFolder;
  GameStateLog log;
  std::unique_ptr<UIProbe> hub;
  // Each scene that became active, in order, the first scene included (a
  // scene loaded again counts again).
  std::vector<std::string> scenes;

 private:
  void NoteScene() {
    Scene* active = engine.scenes().activeScene();
    int index = active ? active->buildIndex : -1;
    if (index == lastSceneIndex_) return;
    lastSceneIndex_ = index;
    scenes.push_back(active ? active->name() : std::string());
  }
  int lastSceneIndex_ = -2;
};

class StartupTest : public ::testing::Test {
 protected:
  Engine engine{test::WithPaintedCache()};
  StartupHarness run{engine};
};

}  // namespace qm::testing
