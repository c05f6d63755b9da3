// The title screen's UI at half progress as a program: shown in a window (or
// headless with the game's usual options), and a screenshot of it taken from
// outside checked with --check-screenshot FILE: the bar's fill left of the
// middle, its track right of it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_components.h"
#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/backend/application.h"
#include "engine/core/engine.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_install.h"
#include "foundation/event_name.h"
#include "ui/title_ui.h"
#include "ui/ui_components.h"
#include "ui/ui_manager.h"
#include "ui/ui_state_manager.h"

namespace {

// BuildTitle paints with this colour and CheckScreenshot searches for it, so both sides must share
// the one constant.
constexpr qm::Rgba8 kSky{0x22, 0x34, 0x58, 255};
// Only compared against, never painted here, so it has to follow the colour the bar's fill really
// has.
constexpr qm::Rgba8 kFill{0xF2, 0xA9, 0x3B, 255};

// The tolerance applies to each channel by itself and alpha is ignored: within 2 of kSky, red may
// be 32 to 36.
bool Near(qm::Rgba8 a, qm::Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The title scene's UI over a sky-coloured screen, at half progress.
bool BuildTitle(qm::Engine& engine) {
  // The component types are registered before anything is instantiated, since the templates below
  // are built from them.
  qm::InstallUi(engine);
  qm::ComponentRegistry& registry = engine.Service<qm::ComponentRegistry>();
  qm::RegisterRenderComponents(registry);
  qm::RegisterAnimationComponents(registry);
  qm::RegisterAppComponents(registry);
  qm::RegisterUIComponents(registry);
  qm::GameObject& managers = engine.world().CreateObject("Managers");
  managers.AddComponent<qm::PoolManager>().InitializePool(qm::PoolName::UIPopup);
  managers.AddComponent<qm::ResourceManager>().Initialize();
  qm::Resources& resources = *engine.FindService<qm::Resources>();
  qm::GameObject* root = resources.Instantiate("Prefab/UI/UIRootTitle");
  qm::GameObject* managerObject = resources.Instantiate("Prefab/UI/UIManager");
  if (!root || !managerObject) return false;
  qm::UIManager* manager = managerObject->GetComponent<qm::UIManager>();
  manager->OnChangeScene(qm::eSceneType::Title);
  qm::GameObject& sky = engine.world().CreateObject("Sky", manager->UICanvasRoot(), std::make_unique<qm::RectTransform>());
  // Anchors from (0, 0) to (1, 1) stretch the sky over the whole canvas, so the sky's bounds in a
  // screenshot are also the title's bounds.
  static_cast<qm::RectTransform&>(sky.transform()).SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
  sky.AddComponent<qm::Image>().SetColor(qm::Color::FromRgba8(kSky.r, kSky.g, kSky.b));
  sky.transform().SetAsFirstSibling();  // behind the title view the root carries
  qm::UIStateManager& hub = qm::UIStateManager::Instance();
  // The state goes in before the two messages, so that it is there to receive them. The progress
  // of 0.5 is what puts the end of the fill between the two points CheckScreenshot reads.
  hub.SetNextStateImmediately<qm::TitleUI_Ready>();
  qm::UIStateManager::Send("CompletedLoading");
  qm::UIStateManager::Send(qm::EventName::OnLoadingProgress, 0.5f);
  return true;
}

// Returns the program's exit code: 0 when both points are right, 1 otherwise. The title may lie
// anywhere in the picture, as it is found by the box around all sky-coloured pixels; the same
// colour outside the title would widen that box.
int CheckScreenshot(const std::string& path) {
  qm::Framebuffer shot;
  if (qm::ImageIoResult r = shot.LoadPng(path); !r) {
    std::fprintf(stderr, "cannot read the screenshot: %s\n", r.error.c_str());
    return 1;
  }
  // The box starts inside out, so the first match sets all four sides. With no match x1 - x0 stays
  // negative, and the size test below catches that as well.
  int x0 = shot.width(), y0 = shot.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (Near(shot.GetPixel(x, y), kSky, 2)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 - x0 < 64 || y1 - y0 < 64) {
    std::fprintf(stderr, "%s: the title's sky is nowhere in the screenshot\n", path.c_str());
    return 1;
  }
  // Both ends belong to the box, hence the 1: columns 100 to 639 make a width of 540.
  const float w = float(x1 - x0 + 1), h = float(y1 - y0 + 1);
  // The bar spans 0.11..0.89 of the width, its centre at 0.844 of the height.
  auto at = [&](float fx, float fy) { return shot.GetPixel(x0 + int(w * fx), y0 + int(h * fy)); };
  // The bar's middle is at 0.5, so at half progress 0.28 lies in the fill and 0.72 beyond it. In a
  // title of 540 by 960 the points are 151 and 388 across, 810 down. The track may be any colour
  // that is not close to the fill.
  const bool fill = Near(at(0.28f, 0.844f), kFill, 40);
  const bool track = !Near(at(0.72f, 0.844f), kFill, 40);
  std::printf("title found at %d,%d size %.0fx%.0f: fill %s, track %s\n", x0, y0, w, h, fill ? "ok" : "WRONG",
              track ? "ok" : "WRONG");
  return fill && track ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Handled before ParseCommandLine, so checking a screenshot never starts the application. The
  // option counts only with a value after it; as the last argument it is left to the parser.
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--check-screenshot") return CheckScreenshot(args[i + 1]);
  std::string error;
  std::optional<qm::RunOptions> options = qm::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), qm::CommandLineHelp().c_str());
    return 2;
  }
  // Shared by the two callbacks through references, which stay valid because RunApplication is
  // called while main's locals are alive. Until setup has succeeded, the frame callback returns
  // null instead of a picture.
  bool built = false;
  qm::Application app;
  app.setup = [&](qm::Engine& engine) { built = BuildTitle(engine); };
  app.frame = [&](qm::Engine& engine) -> const qm::Framebuffer* {
    qm::RenderSystem* render = engine.FindService<qm::RenderSystem>();
    return built && render ? &render->framebuffer() : nullptr;
  };
  return qm::RunApplication(*options, app);
}
