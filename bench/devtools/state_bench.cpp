// States reached from the console in a headless run of the game, for a
// returning player (its first start made the profile and is not timed),
// on the stepped clock with nothing drawn, as tests and CI reach them.
//
// BM_MidGameLobbyByStateScript: from making the engine to the lobby running
// with the mid-game player of tests/states/mid_game_lobby.txt (level 8,
// every card at 5), its lines given as the run's console lines. Goal:
// `wall_ms` at most 3000.
//
// BM_ClearStageBattleBackInLobby: an arena battle entered from the lobby,
// "ClearStage" once the stage has started, the win's popup confirmed once
// its reveal stands, until the lobby runs again. Goal: `frames` (from the
// cheat to the lobby) at most 600.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_state_base.h"
#include "app/game_state_manager.h"
#include "app/main/boot.h"
#include "battle/flow/ui/ui_game_clear_popup.h"
#include "battle/units/actor_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "devtools/battle_cheats.h"
#include "devtools/console.h"
#include "devtools/console_script.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/command_line.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "foundation/event_name.h"
#include "foundation/global_data.h"
#include "battle/units/game_actor.h"
#include "ui/ui_state_base.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_sub_state_base.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameLimit = 4000;

struct Folders {
  fs::path root = fs::temp_directory_path() / ("qm_state_bench_" + std::to_string(::getpid()));
  Folders() { fs::remove_all(root); }
  ~Folders() { fs::remove_all(root); }
};

// The state script's console lines, joined as `--console` takes them.
std::string ScriptLines(const std::string& name) {
  std::ifstream in(std::string(QM_STATES_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ConsoleScriptLine> lines;
  std::vector<std::string> errors;
  if (!ParseConsoleScript(text.str(), name, lines, errors)) return {};
  std::string joined;
  for (const ConsoleScriptLine& line : lines) joined += line.line + "; ";
  return joined;
}

bool InLobby() {
  GameState_Base* current = GameStateManager::IsValid() ? GameStateManager::Instance().GetCurrentState() : nullptr;
  return current && current->Type().Name() == "LobbyState_Running";
}

// A headless game as the binary makes it, with `consoleLines` run once the lobby is up.
class Run {
 public:
  Run(const Folders& folders, const std::string& consoleLines) : engine(Config(folders)) {
    engine.device().clock.SetFollowFrames(true);
    engine.Service<InputState>();
    engine.Service<AudioSystem>().catalogue().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json");
    ScriptableGlobalData& flags = GlobalData::Data();
    flags.IsShowTutorial = false;
    flags.IsShowPrologue = false;
    Application app = MakeGameApplication();
    RunOptions options;
    options.consoleLines = consoleLines;
    std::string error;
    ok = AddConsoleOptions(app, options, error);
    if (ok) app.setup(engine);
  }
  ~Run() { engine.prefs().Save(); }
  template <class F>
  bool StepUntil(F done, int& frames) {
    for (frames = 0; frames < kFrameLimit; ++frames) {
      if (done()) return true;
      engine.Step();
    }
    return done();
  }

  static EngineConfig Config(const Folders& folders) {
    EngineConfig config;
    config.headless = true;
    config.dataDir = (folders.root / "data").string();
    config.cacheDir = (folders.root / "cache").string();
    fs::create_directories(config.dataDir);
    return config;
  }

  Engine engine;
  bool ok = false;
};

// The win's popup on top, confirmed once its reveal stands.
void ConfirmWin() {
  UIState_Base* scene = UIStateManager::IsValid() ? UIStateManager::Instance().GetCurState() : nullptr;
  UISubState_Base* top = scene ? scene->Popup : nullptr;
  while (top && top->Popup) top = top->Popup;
  auto* clear = dynamic_cast<UIGameClearPopupState*>(top);
  UIGameClearPopupView* view = clear ? clear->View() : nullptr;
  if (!view || !clear->Model) return;
  if (clear->Model->AnimaionState == UIBaseGameClearPopupModel::eAnimationState::Complete) view->OnConfirmClick();
}

bool FirstStart(benchmark::State& state, const Folders& folders) {
  Run first(folders, "");
  int frames = 0;
  if (first.ok && first.StepUntil(InLobby, frames)) return true;
  state.SkipWithError("the first start did not reach LobbyState_Running");
  return false;
}

void BM_MidGameLobbyByStateScript(benchmark::State& state) {
  Log::SetEcho(false);
  Folders folders;
  const std::string lines = ScriptLines("mid_game_lobby.txt");
  if (lines.empty() || !FirstStart(state, folders)) return;
  double wall = 0;
  int frames = 0;
  for (auto _ : state) {
    const auto before = std::chrono::steady_clock::now();
    Run run(folders, lines);
    const bool reached = run.ok && run.StepUntil([] { return InLobby() && Data::Game().User().level == 8; }, frames);
    wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    if (!reached) {
      state.SkipWithError("the mid-game lobby was not reached");
      break;
    }
  }
  state.counters["frames"] = double(frames);
  state.counters["wall_ms"] = wall / double(std::max<int64_t>(1, state.iterations()));
  Log::SetEcho(true);
}
BENCHMARK(BM_MidGameLobbyByStateScript)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClearStageBattleBackInLobby(benchmark::State& state) {
  Log::SetEcho(false);
  Folders folders;
  if (!FirstStart(state, folders)) return;
  int frames = 0;
  for (auto _ : state) {
    Run run(folders, "");
    int stepped = 0;
    if (!run.ok || !run.StepUntil(InLobby, stepped)) {
      state.SkipWithError("the lobby did not come");
      break;
    }
    Data::Game().OnEnter_Arena();
    UIStateManager::Send(EventName::ArenaScene);
    const bool started = run.StepUntil([] {
      return BattleCheats::ArenaBattle() && ActorManager::Instance().PortalActor.Get();
    }, stepped);
    if (!started) {
      state.SkipWithError("the battle's stage did not start");
      break;
    }
    Ostrel::Console::RunCommand("ClearStage");
    const bool back = run.StepUntil([] {
      ConfirmWin();
      return InLobby();
    }, frames);
    if (!back) {
      state.SkipWithError("the battle did not end back in the lobby");
      break;
    }
  }
  state.counters["frames"] = double(frames);
  Log::SetEcho(true);
}
BENCHMARK(BM_ClearStageBattleBackInLobby)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qm
