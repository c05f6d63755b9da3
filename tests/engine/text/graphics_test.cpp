// Boot-time graphics set-up and texts painted onto catalogue pictures.
#include "engine/text/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/text/text_renderer.h"

namespace qm {
namespace {

TEST(GraphicsTest, InstallLoadsTheContentCatalogueWithoutComplaint) {
  Log::SetEcho(false);
  std::vector<std::string> problems;
  // Collects everything above plain information, so a mere warning about the shipped content fails
  // the test too.
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind != LogKind::Info) problems.emplace_back(text);
  });
  Engine engine;
  GraphicsServices g = InstallGraphics(engine);
  Log::RemoveCallback(id);
  Log::SetEcho(true);
  // The message is evaluated only when the check fails, and then the list has a first entry, so
  // front() is never called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_TRUE(g.text.ok());
  EXPECT_NE(g.sprites.Find("UI_Button"), nullptr);
  EXPECT_NE(g.materials.Find("Grayscale"), nullptr);
  EXPECT_EQ(engine.FindService<RenderSystem>(), &g.render);
  EXPECT_TRUE(engine.Service<ComponentRegistry>().HasComponent("SpriteRenderer"));
  // A second call finds everything in place.
  EXPECT_EQ(&InstallGraphics(engine).sprites, &g.sprites);
}

// Counts nearly pure red. The badge's fill #203060 has a red value of only 32, so the shape itself
// adds nothing and what is counted comes from the text.
int CountRed(const Sprite& s) {
  int red = 0;
  for (int y = 0; y < s.rect.height; ++y)
    for (int x = 0; x < s.rect.width; ++x) {
      Rgba8 p = s.texture->GetPixel(s.rect.x + x, s.rect.y + y);
      red += p.r > 200 && p.g < 40 && p.b < 40;
    }
  return red;
}

// The same JSON is built with and without a text painter. Red must appear only on the sprite with
// a text, and only in the catalogue with a painter, which still builds when it has none.
TEST(GraphicsTest, PictureTextsAreDrawnWithTheFont) {
  const char* json = R"({"atlases":[{"name":"T","sprites":[
      {"name":"Badge","shape":"circle","size":[64,64],"fill":"#203060","text":"7","textColor":"#FF0000"},
      {"name":"Plain","shape":"circle","size":[64,64],"fill":"#203060"}]}]})";
  TextRenderer text;
  ASSERT_TRUE(text.ok());
  SpriteCatalogue with;
  // The catalogue gets a pointer, so the renderer is declared first and outlives it, and the
  // painter is set before Build paints the pictures.
  with.SetTextPainter(&text);
  ASSERT_TRUE(with.Add(ParseJson(json).value, "t"));
  ASSERT_TRUE(with.Build());
  SpriteCatalogue without;
  ASSERT_TRUE(without.Add(ParseJson(json).value, "t"));
  ASSERT_TRUE(without.Build());
  EXPECT_GT(CountRed(*with.Find("Badge")), 40);
  EXPECT_EQ(CountRed(*with.Find("Plain")), 0);
  EXPECT_EQ(CountRed(*without.Find("Badge")), 0);
}

}  // namespace
}  // namespace qm
