// Cold start of the game, headless, on the stepped clock: from making the
// engine (as the binary does at process start) to LobbyState_Running, with
// the game's own set-up, content, tables and rendering, for a first run:
// the profile is made and the terms are asked. Tutorials and the prologue are
// off, so the title hands over to the lobby, and the terms are accepted at
// once (a player's reading time is not start-up's cost). Goal: at most
// 300 ms of CPU time.
#include <benchmark/benchmark.h>

#include <string>

#include "app/flow/stand_in_ui_hub.h"
#include "app/game_state_base.h"
#include "app/main/boot.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "foundation/global_data.h"

namespace qm {
namespace {

constexpr int kFrameLimit = 2000;

void BM_ColdStartHeadlessToLobby(benchmark::State& state) {
  Log::SetEcho(false);
  int64_t frames = 0;
  for (auto _ : state) {
    EngineConfig config;
    config.headless = true;  // no data folder: the profile stays in memory
    Engine engine(config);
    engine.device().clock.SetFollowFrames(true);
    engine.Service<InputState>();
    engine.Service<AudioSystem>().catalogue().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json");
    ScriptableGlobalData& flags = GlobalData::Data();
    flags.IsShowTutorial = false;
    flags.IsShowPrologue = false;
    Application app = MakeGameApplication();
    app.setup(engine);
    StandInUIHub::Instance().autoAnswerSeconds = 0;
    bool arrived = false;
    for (int i = 0; i < kFrameLimit && !arrived; ++i) {
      engine.Step();
      app.frame(engine);
      GameState_Base* current = GameStateManager::IsValid() ? GameStateManager::Instance().GetCurrentState() : nullptr;
      arrived = current && current->Type().Name() == "LobbyState_Running";
    }
    if (!arrived) {
      state.SkipWithError("the boot did not reach LobbyState_Running");
      break;
    }
    frames = engine.time().frameCount;
  }
  state.counters["frames"] = double(frames);
  Log::SetEcho(true);
}
BENCHMARK(BM_ColdStartHeadlessToLobby)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace qm
