// A small headless scene for render tests: a 100 x 200 screen, a black
// main camera at the origin showing 10 world units of height (20 pixels per
// unit), and a catalogue of flat one-unit squares.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer_registry.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"

namespace qm::test {

// Supplies the scene that render tests inherit: the constructor wires services, sprites and a
// camera into one Engine, and the test body then adds objects, calls Frame and reads pixels
// through AtWorld. A read shows the last frame drawn, so changes need a Frame before they can be
// seen. Each sprite is 10 pixels at 10 pixels per unit, which makes it one world unit wide, or 20
// screen pixels.
inline constexpr const char* kSquares = R"({
  "atlases": [{ "name": "Squares", "pixelsPerUnit": 10, "sprites": [
    { "name": "Red",   "shape": "square", "size": [10, 10], "fill": "#FF0000", "outline": "none", "shading": "flat" },
    { "name": "Green", "shape": "square", "size": [10, 10], "fill": "#00FF00", "outline": "none", "shading": "flat" },
    { "name": "Blue",  "shape": "square", "size": [10, 10], "fill": "#0000FF", "outline": "none", "shading": "flat" },
    { "name": "White", "shape": "square", "size": [10, 10], "fill": "#FFFFFF", "outline": "none", "shading": "flat" }
  ]}]})";

class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    engine.SetScreenSize(100, 200);
    render = &engine.AddService(std::make_unique<RenderSystem>());
    render->SetDrawPolicy(DrawPolicy::EveryFrame);  // these tests watch each step's drawing
    catalogue = &engine.AddService(std::make_unique<SpriteCatalogue>());
    JsonParseResult parsed = ParseJson(kSquares);
    // A constructor cannot use the ASSERT macros, which return from the function, so setup
    // problems are reported without stopping here.
    EXPECT_TRUE(parsed.ok);
    EXPECT_TRUE(catalogue->Add(parsed.value, "squares").ok);
    EXPECT_TRUE(catalogue->Build().ok);
    GameObject& cam = engine.world().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    // The camera stands back along z so that objects at z = 0 lie in front of it.
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor(Color::Black());
  }

  // The key serves both as the object's name and as the sprite to look up, so it must be one of
  // the names in kSquares.
  SpriteRenderer& AddSprite(const char* key, Vector3 position, int order = 0) {
    GameObject& obj = engine.world().CreateObject(key);
    obj.transform().SetPosition(position);
    SpriteRenderer& sr = obj.AddComponent<SpriteRenderer>();
    sr.SetSprite(std::string_view(key));
    sr.SetSortingOrder(order);
    return sr;
  }

  void Frame() { engine.Step(); }
  const Framebuffer& fb() const { return render->framebuffer(); }

  // The framebuffer pixel under a world point.
  Rgba8 AtWorld(Vector2 world) const {
    // Screen y grows upwards while rows count from the top, hence the flip: the world origin lands
    // at (50, 100) and is read from column 50, row 99. The point must lie in view, within 2.5
    // units across and 5 up or down.
    Vector3 s = camera->WorldToScreenPoint(Vector3(world));
    int x = static_cast<int>(std::floor(s.x));
    int row = fb().height() - 1 - static_cast<int>(std::floor(s.y));
    return fb().GetPixel(x, row);
  }

  // The engine owns the services and the world; the pointers below merely refer into it and are
  // valid as long as it is.
  Engine engine;
  RenderSystem* render = nullptr;
  SpriteCatalogue* catalogue = nullptr;
  Camera* camera = nullptr;
};

inline constexpr Rgba8 kRed{255, 0, 0, 255};
inline constexpr Rgba8 kGreen{0, 255, 0, 255};
inline constexpr Rgba8 kBlue{0, 0, 255, 255};
inline constexpr Rgba8 kBlack{0, 0, 0, 255};
inline constexpr Rgba8 kWhite{255, 255, 255, 255};

}  // namespace qm::test

namespace qm {
// GoogleTest finds this through the argument's namespace, so it has to sit in qm beside Rgba8. The
// casts print numbers where the raw bytes would print as characters.
inline void PrintTo(const Rgba8& p, std::ostream* os) {
  *os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}
}  // namespace qm
