#include "app/main/boot.h"

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/graphics.h"

namespace qm {
namespace {

// One world unit is this many pixels on the boot camera.
constexpr float kPixelsPerUnit = 100;

void AddBlock(Engine& engine, const char* name, Vector2 centre, Vector2 size, Color colour, int order) {
  GameObject& obj = engine.world().CreateObject(name);
  obj.transform().SetPosition({centre.x, centre.y, 0});
  auto& sprite = obj.AddComponent<SpriteRenderer>();
  sprite.SetSprite("White");
  sprite.SetDrawMode(SpriteDrawMode::Sliced);
  sprite.SetSize(size);
  sprite.SetColor(colour);
  sprite.SetSortingOrder(order);
}

// The first screen until the title arrives: the field's colours with the
// castle's emblem in the middle, so a screenshot shows the game is alive.
void BuildBootScene(Engine& engine, Scene&) {
  float halfHeight = float(engine.screenHeight()) / kPixelsPerUnit / 2;
  float halfWidth = float(engine.screenWidth()) / kPixelsPerUnit / 2;
  GameObject& cameraObject = engine.world().CreateObject("Main Camera");
  cameraObject.transform().SetPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.SetOrthographicSize(halfHeight);
  camera.SetBackgroundColor(BootColours::kSky);
  // The field covers the bottom quarter of the screen.
  AddBlock(engine, "Field", {0, -halfHeight * 0.75f}, {halfWidth * 2 + 1, halfHeight * 0.5f}, BootColours::kField, 0);
  float emblem = std::min(halfWidth, halfHeight) / 2;
  AddBlock(engine, "Emblem", {0, 0}, {emblem, emblem}, BootColours::kEmblem, 1);
}

}  // namespace

Application MakeGameApplication() {
  Application app;
  app.setup = [](Engine& engine) {
    InstallResources(engine);
    InstallGraphics(engine);
    engine.scenes().Register("BootScene", BuildBootScene);
    engine.scenes().LoadScene("BootScene");
    Log::Info("Quillmarch " + engine.device().appVersion + (engine.config().headless ? " (headless)" : "") +
              ": screen " + std::to_string(engine.screenWidth()) + "x" + std::to_string(engine.screenHeight()));
  };
  app.frame = [](Engine& engine) -> const Framebuffer* {
    RenderSystem* render = engine.FindService<RenderSystem>();
    return render ? &render->framebuffer() : nullptr;
  };
  app.finish = [](Engine& engine) {
    Log::Info("Ran " + std::to_string(engine.time().frameCount) + " frames (" +
              std::to_string(engine.time().unscaledTime) + " s)");
  };
  return app;
}

}  // namespace qm
