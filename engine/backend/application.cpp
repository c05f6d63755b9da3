#include "engine/backend/application.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/backend/platform_backend.h"
#include "engine/core/durable_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/state_hash.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_atlas_cache.h"

namespace qm {

namespace {

void PrintStateHash(const Engine& engine, const std::string& when) {
  const StateHash* hash = engine.FindService<StateHash>();
  const std::string text = hash ? hash->Describe() : StateHash::Hex(StateHash().Total());
  std::printf("State hash%s: %s\n", when.c_str(), text.c_str());
  std::fflush(stdout);
}

bool Listed(const std::vector<int>& frames, int frame) {
  return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

// False (and says why) when there is no frame or it cannot be written.
bool WriteScreenshot(Engine& engine, const Application& app, const std::string& path) {
  const Framebuffer* frame = app.frame ? app.frame(engine) : nullptr;
  if (!frame) {
    Log::Error("No frame to write to " + path);
    return false;
  }
  if (ImageIoResult saved = frame->SavePng(path); !saved) {
    Log::Error(saved.error);
    return false;
  }
  return true;
}

}  // namespace

int RunApplication(const RunOptions& options, const Application& app) {
  // Every save and preference of the run goes here: a folder that cannot
  // take them stops the start rather than failing each write unnoticed.
  const std::string dataDir =
      options.memoryOnly ? std::string() : (options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
  bool dataDirWritable = true;
  std::string dataDirError;
  if (!dataDir.empty() && !PrepareDataDir(dataDir, dataDirError, &dataDirWritable)) {
    Log::Error("Cannot start: " + dataDirError);
    return 1;
  } else if (!dataDirWritable) {
    // What is there still plays; the game tells the player nothing is saved.
    Log::Warning("Playing without saving: " + dataDirError);
  }
  bool headless = options.headless || !DisplayAvailable();
  std::unique_ptr<PlatformBackend> backend;
  if (!headless) {
    std::string error;
    backend = MakeWindowBackend(options.screenWidth, options.screenHeight, "Quillmarch", error);
    if (!backend) {
      Log::Warning("No window (" + error + "); running headless");
      headless = true;
    }
  }
  if (!backend) backend = MakeHeadlessBackend();

  EngineConfig config;
  config.contentDir = options.contentDir;
  config.dataDir = dataDir;
  // A run that saves nothing keeps no painted sprites either, unless it is
  // told where to (the tests' many short runs share one folder).
  if (!options.memoryOnly) config.cacheDir = options.cacheDir.empty() ? DefaultCacheDir() : options.cacheDir;
  else config.cacheDir = options.cacheDir;
  config.seed = options.seed;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.headless = headless;
  Engine engine(config);
  if (!dataDirWritable) engine.AddService(std::make_unique<ReadOnlyDataFolder>(ReadOnlyDataFolder{dataDirError}));
  engine.device().ReadFromSystem();
  if (options.platform == "android") engine.device().platform = RuntimePlatform::Android;
  // The wall clock starts now, or at the given instant (and time zone);
  // headless runs then move it with the stepped frames, so they stay fast
  // and repeatable. A window run given a start moves it with its real frames,
  // unless it steps fixed frames too.
  DeviceClock& clock = engine.device().clock;
  if (options.startTime) {
    clock.Set(DeviceClock::TimePoint(std::chrono::seconds(*options.startTime)));
    clock.SetLocalOffset(std::chrono::minutes(options.startOffsetMinutes));
  } else {
    clock.Set(std::chrono::system_clock::now());
  }
  if (headless || options.fixedFrames) {
    clock.SetFollowFrames(true);
  } else {
    if (options.startTime) clock.SetFollowFrames(true);
    else clock.UseSystemClock();
    engine.SetFrameClock(MakeRealFrameClock());
  }
  InputState& input = engine.Service<InputState>();
  // Sound before anything that plays: a source made earlier would find a silent system.
  AudioSystem& audio = headless ? engine.Service<AudioSystem>() : engine.AddService(AudioSystem::WithDevice());
  std::string contentDir = config.contentDir.empty() ? std::string(QM_DEFAULT_CONTENT_DIR) : config.contentDir;
  audio.catalogue().LoadFile(contentDir + "/sounds/catalogue.json");

  if (!options.inputScript.empty()) {
    std::ifstream in(options.inputScript, std::ios::binary);
    if (!in) {
      Log::Error("Cannot read the input script " + options.inputScript);
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    InputScriptParseResult parsed = ParseInputScript(text.str());
    if (!parsed.ok()) {
      Log::Error(parsed.ErrorText(options.inputScript));
      return 1;
    }
    input.PlayScript(std::move(parsed.script));
  }

  if (app.setup) app.setup(engine);
  // A window shows every frame; headless, only the frames written out are
  // drawn, unless asked to draw them all.
  if (RenderSystem* render = engine.FindService<RenderSystem>())
    render->SetDrawPolicy(headless && !options.drawEveryFrame ? DrawPolicy::WhenAsked : DrawPolicy::EveryFrame);

  bool screenshotsOk = true;
  int frames = options.frames >= 0 ? options.frames : (headless ? kDefaultHeadlessFrames : -1);
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (!backend->PumpEvents(engine)) break;
    engine.Step();
    if (!headless)
      if (const Framebuffer* frame = app.frame ? app.frame(engine) : nullptr) backend->Present(*frame);
    if (Listed(options.screenshotFrames, i + 1))
      screenshotsOk &= WriteScreenshot(engine, app, ScreenshotPathAt(options.screenshot, i + 1));
    if (Listed(options.stateHashFrames, i + 1)) PrintStateHash(engine, " at frame " + std::to_string(i + 1));
    if (engine.quitRequested()) break;
  }

  // A run that stopped because it could not go on (bad content) says so.
  int code = engine.exitStatus();
  if (!options.screenshot.empty() && !WriteScreenshot(engine, app, options.screenshot)) code = 1;
  if (!screenshotsOk) code = 1;
  if (app.finish) app.finish(engine);
  engine.prefs().Save();
  if (options.printStateHash) PrintStateHash(engine, "");
  return code;
}

}  // namespace qm
