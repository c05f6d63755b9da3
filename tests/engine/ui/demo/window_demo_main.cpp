// The UI demo as a program: shows the demo screen in a window (or headless
// with the game's usual options), and checks a screenshot of it taken from
// outside with --check-screenshot FILE [--screen WxH].
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/application.h"
#include "engine/core/engine.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "tests/engine/ui/demo/demo_screen.h"

namespace {

// Returns 0 only when the picture was read, the demo was found in it and no check failed; anything
// else gives 1.
int CheckScreenshot(const std::string& path, const qm::RunOptions& options) {
  qm::Framebuffer shot;
  if (qm::ImageIoResult r = shot.LoadPng(path); !r) {
    std::fprintf(stderr, "cannot read the screenshot: %s\n", r.error.c_str());
    return 1;
  }
  qm::Rect area;
  if (!qm::FindDemoArea(shot, area)) {
    std::fprintf(stderr, "%s: the demo's background is nowhere in the %dx%d screenshot\n", path.c_str(), shot.width(),
                 shot.height());
    return 1;
  }
  // The same screen laid out headless tells where everything should be.
  qm::EngineConfig config;
  // The layout, the engine's screen and the scale in CheckDemoPixels must all use this same size,
  // or the expected positions would miss the widgets in the picture.
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  qm::Engine engine(config);
  engine.SetScreenSize(options.screenWidth, options.screenHeight);
  qm::DemoScreen demo;
  std::string error;
  if (!qm::BuildDemoScreen(engine, demo, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Runs a few frames before the widgets' rectangles are read.
  engine.StepFrames(3);
  std::vector<std::string> faults = qm::CheckDemoPixels(shot, area, demo, options.screenWidth, options.screenHeight);
  for (const std::string& f : faults) std::fprintf(stderr, "%s: %s\n", path.c_str(), f.c_str());
  std::printf("demo found at %.0f,%.0f size %.0fx%.0f in %dx%d: %s\n", area.x, area.y, area.width, area.height,
              shot.width(), shot.height(), faults.empty() ? "pixels as expected" : "FAULTS");
  return faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string check;
  // Takes the option and its value out before the engine's own parser sees the arguments. Given
  // last, without a value, it stays in the list and is left to that parser.
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--check-screenshot") {
      check = args[i + 1];
      args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
      break;
    }
  std::string error;
  std::optional<qm::RunOptions> options = qm::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), qm::CommandLineHelp().c_str());
    // 2 marks a bad command line, as opposed to 1 for a failed check or build.
    return 2;
  }
  if (!check.empty()) return CheckScreenshot(check, *options);

  qm::DemoScreen demo;
  qm::Application app;
  bool built = false;
  // Both callbacks capture locals by reference, which works because RunApplication is called while
  // they are still in scope.
  app.setup = [&](qm::Engine& engine) {
    std::string why;
    built = qm::BuildDemoScreen(engine, demo, why);
    if (!built) std::fprintf(stderr, "%s\n", why.c_str());
  };
  app.frame = [&](qm::Engine& engine) -> const qm::Framebuffer* {
    qm::RenderSystem* render = engine.FindService<qm::RenderSystem>();
    // Gives no picture when the screen was not built or there is no render system.
    return built && render ? &render->framebuffer() : nullptr;
  };
  int code = qm::RunApplication(*options, app);
  // A failed build yields 1 whatever code the run itself returned.
  return built ? code : 1;
}
