// Cold start of the game, headless, on the stepped clock: from making the
// engine (as the binary does at process start) to LobbyState_Running, with
// the game's own set-up, content, tables and rendering, for a returning
// player: the profile, the preferences and the sprite cache a first start
// left in its folders (that first start is not timed). Tutorials and the
// prologue are off, so the title hands over to the lobby; nothing is drawn,
// as in a headless run. Goal: `cpu_ms` at most 200.
//
// The window's first frame: the same returning start up to its first
// stepped and drawn frame, as a window shows it. Goal: `cpu_ms` at most 300.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "app/game_state_base.h"
#include "app/main/boot.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/render/render_system.h"
#include "foundation/global_data.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameLimit = 2000;

double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// A player's folders, kept for the whole program so starts after the first return.
struct Folders {
  fs::path root = fs::temp_directory_path() / ("qm_startup_bench_" + std::to_string(::getpid()));
  Folders() { fs::remove_all(root); }
  ~Folders() { fs::remove_all(root); }
};

// One start, as the binary makes it; `untilDrawn` stops at the first drawn
// frame, else at LobbyState_Running. Returns the frames stepped, -1 when the
// lobby never came.
int Start(const Folders& folders, bool untilDrawn) {
  EngineConfig config;
  config.headless = !untilDrawn;
  config.dataDir = (folders.root / "data").string();
  config.cacheDir = (folders.root / "cache").string();
  fs::create_directories(config.dataDir);
  Engine engine(config);
  engine.device().clock.SetFollowFrames(true);
  engine.Service<InputState>();
  engine.Service<AudioSystem>().catalogue().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json");
  ScriptableGlobalData& flags = GlobalData::Data();
  flags.IsShowTutorial = false;
  flags.IsShowPrologue = false;
  Application app = MakeGameApplication();
  app.setup(engine);
  if (untilDrawn) {
    engine.FindService<RenderSystem>()->SetDrawPolicy(DrawPolicy::EveryFrame);
    engine.Step();
    return engine.FindService<RenderSystem>()->framesDrawn() == 1 ? 1 : -1;
  }
  for (int i = 0; i < kFrameLimit; ++i) {
    engine.Step();
    GameState_Base* current = GameStateManager::IsValid() ? GameStateManager::Instance().GetCurrentState() : nullptr;
    if (current && current->Type().Name() == "LobbyState_Running") {
      engine.prefs().Save();
      return int(engine.time().frameCount);
    }
  }
  return -1;
}

void RunStarts(benchmark::State& state, bool untilDrawn) {
  Log::SetEcho(false);
  Folders folders;
  // The first start makes the profile and fills the cache.
  if (Start(folders, false) < 0) {
    state.SkipWithError("the first start did not reach LobbyState_Running");
    return;
  }
  int frames = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double before = ProcessCpuMilliseconds();
    frames = Start(folders, untilDrawn);
    cpu += ProcessCpuMilliseconds() - before;
    if (frames < 0) {
      state.SkipWithError(untilDrawn ? "no frame was drawn" : "the start did not reach LobbyState_Running");
      break;
    }
  }
  state.counters["frames"] = double(frames);
  state.counters["cpu_ms"] = cpu / double(std::max<int64_t>(1, state.iterations()));
  Log::SetEcho(true);
}

void BM_ColdStartHeadlessToLobby(benchmark::State& state) { RunStarts(state, false); }
BENCHMARK(BM_ColdStartHeadlessToLobby)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ColdStartWindowFirstFrame(benchmark::State& state) { RunStarts(state, true); }
BENCHMARK(BM_ColdStartWindowFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace qm
