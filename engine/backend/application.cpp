#include "engine/backend/application.h"

#include <fstream>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/backend/platform_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/render/framebuffer.h"

namespace qm {

int RunApplication(const RunOptions& options, const Application& app) {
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
  config.dataDir = options.memoryOnly ? std::string() : (options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
  config.seed = options.seed;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.headless = headless;
  Engine engine(config);
  engine.device().ReadFromSystem();
  if (options.platform == "android") engine.device().platform = RuntimePlatform::Android;
  // The wall clock starts now either way; headless runs then move it with the
  // stepped frames, so they stay fast and repeatable.
  engine.device().clock.Set(std::chrono::system_clock::now());
  if (headless) {
    engine.device().clock.SetFollowFrames(true);
  } else {
    engine.device().clock.UseSystemClock();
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

  int frames = options.frames >= 0 ? options.frames : (headless ? kDefaultHeadlessFrames : -1);
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (!backend->PumpEvents(engine)) break;
    engine.Step();
    if (const Framebuffer* frame = app.frame ? app.frame(engine) : nullptr) backend->Present(*frame);
    if (engine.quitRequested()) break;
  }

  // A run that stopped because it could not go on (bad content) says so.
  int code = engine.exitStatus();
  if (!options.screenshot.empty()) {
    const Framebuffer* frame = app.frame ? app.frame(engine) : nullptr;
    if (!frame) {
      Log::Error("No frame to write to " + options.screenshot);
      code = 1;
    } else if (ImageIoResult saved = frame->SavePng(options.screenshot); !saved) {
      Log::Error(saved.error);
      code = 1;
    }
  }
  if (app.finish) app.finish(engine);
  engine.prefs().Save();
  return code;
}

}  // namespace qm
