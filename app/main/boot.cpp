#include "app/main/boot.h"

#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/framebuffer.h"

namespace qm {
namespace {

// The first screen until the title arrives: the field's colours with the
// castle's emblem in the middle, so a screenshot shows the game is alive.
class BootScreen {
 public:
  explicit BootScreen(Engine& engine) : frame_(engine.screenWidth(), engine.screenHeight()) {}

  const Framebuffer& Draw() {
    int w = frame_.width(), h = frame_.height();
    frame_.Clear(kSky);
    frame_.FillRect(0, h * 3 / 4, w, h - h * 3 / 4, kField);
    int size = std::min(w, h) / 4;
    frame_.FillRect((w - size) / 2, (h - size) / 2, size, size, kEmblem);
    return frame_;
  }

  static constexpr Rgba8 kSky{34, 52, 88, 255};
  static constexpr Rgba8 kField{74, 128, 66, 255};
  static constexpr Rgba8 kEmblem{232, 186, 64, 255};

 private:
  Framebuffer frame_;
};

}  // namespace

Application MakeGameApplication() {
  auto screen = std::make_shared<std::unique_ptr<BootScreen>>();
  Application app;
  app.setup = [screen](Engine& engine) {
    InstallResources(engine);
    *screen = std::make_unique<BootScreen>(engine);
    Log::Info("Quillmarch " + engine.device().appVersion + (engine.config().headless ? " (headless)" : "") +
              ": screen " + std::to_string(engine.screenWidth()) + "x" + std::to_string(engine.screenHeight()));
  };
  app.frame = [screen](Engine&) -> const Framebuffer* { return *screen ? &(*screen)->Draw() : nullptr; };
  app.finish = [](Engine& engine) {
    Log::Info("Ran " + std::to_string(engine.time().frameCount) + " frames (" +
              std::to_string(engine.time().unscaledTime) + " s)");
  };
  return app;
}

}  // namespace qm
