// The battle's ground as the painter lays it: textured grass, the lane's
// earth from the castle's yard to the portal, a hedge framing the play area,
// and the PvP field mirrored with each side's colour on its half's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/json/json.h"
#include "engine/render/sprite_catalogue.h"

namespace qm {
namespace {

struct Rgb {
  float r, g, b;
  float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
  float DistanceTo(const Rgb& o) const { return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b)); }
};

constexpr Rgb kGrass{0x5E, 0x9A, 0x4C}, kEarth{0xB5, 0x8E, 0x5C}, kHedge{0x2F, 0x6B, 0x34};

class FieldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    JsonParseResult parsed = ParseJson(R"({
      "styles": {"ground": {"shape": "field", "size": [242, 462], "pixelsPerUnit": 22, "shading": "flat",
                            "fill": "#5E9A4C", "symbolColor": "#B58E5C", "outline": "#2F6B34"}},
      "atlases": [{"name": "Grounds", "sprites": [
        {"name": "Arena", "style": "ground", "ground": {"castle": 0.095, "portal": 0.857}},
        {"name": "PvP", "style": "ground", "ground": {"castle": 0.095, "mirror": true, "mine": "#4A8FE0", "opponent": "#E0554A"}}]}]})");
    ASSERT_TRUE(parsed.ok);
    catalogue_ = new SpriteCatalogue;
    ASSERT_TRUE(catalogue_->Add(parsed.value, "grounds.json").ok);
    SpriteCatalogueResult built = catalogue_->Build();
    ASSERT_TRUE(built.ok) << (built.errors.empty() ? "" : built.errors[0]);
  }
  static void TearDownTestSuite() {
    delete catalogue_;
    catalogue_ = nullptr;
  }
  // Pixel (x, y) of a picture, y counted from its top.
  static Rgb At(const char* name, int x, int y) {
    const Sprite& s = *catalogue_->Find(name);
    const Rgba8 p = s.texture->GetPixel(s.rect.x + x, s.rect.y + y);
    return {float(p.r), float(p.g), float(p.b)};
  }
  static SpriteCatalogue* catalogue_;
};
SpriteCatalogue* FieldTest::catalogue_ = nullptr;

TEST_F(FieldTest, GrassIsTexturedTheLaneIsEarthAndAHedgeFramesThePlayArea) {
  const Sprite& arena = *catalogue_->Find("Arena");
  EXPECT_EQ(arena.rect.width, 242);
  EXPECT_EQ(arena.rect.height, 462);
  // Eleven by twenty-one units: the battle's field at its own scale.
  EXPECT_FLOAT_EQ(arena.rect.width / arena.pixelsPerUnit, 11.f);

  // Grass beside the lane varies in tone and stays grass.
  float sum = 0, sq = 0;
  Rgb average{0, 0, 0};
  int n = 0;
  for (int y = 40; y < 330; y += 3)
    for (int x = 25; x < 50; x += 3) {
      const Rgb c = At("Arena", x, y);
      sum += c.Luma(), sq += c.Luma() * c.Luma(), ++n;
      average = {average.r + c.r, average.g + c.g, average.b + c.b};
    }
  const float mean = sum / n, spread = std::sqrt(sq / n - mean * mean);
  EXPECT_GT(spread, 4.f) << "flat grass";
  average = {average.r / n, average.g / n, average.b / n};
  EXPECT_LT(average.DistanceTo(kGrass), 30.f);

  // The lane runs from the castle's yard (low) to the portal (high) through the middle.
  for (int y : {100, 231, 300, 420}) {
    const Rgb c = At("Arena", 121, y);
    EXPECT_LT(c.DistanceTo(kEarth), c.DistanceTo(kGrass)) << "lane at row " << y;
  }
  // The hedge at every edge is darker than the grass inside it.
  struct Edge {
    int x, y;
  } edges[] = {{2, 231}, {239, 231}, {121, 2}, {121, 459}};
  for (const Edge& e : edges) {
    const Rgb c = At("Arena", e.x, e.y);
    EXPECT_LT(c.Luma(), kGrass.Luma()) << e.x << "," << e.y;
    EXPECT_LT(c.DistanceTo(kHedge), c.DistanceTo(kEarth)) << e.x << "," << e.y;
  }
}

TEST_F(FieldTest, ThePvPFieldMirrorsTheLaneAndBandsEachHalfsFrameInItsSidesColour) {
  // Both ends are a castle's yard: earth near the top as near the bottom.
  for (int y : {462 - 44, 44}) {
    const Rgb c = At("PvP", 121, y);
    EXPECT_LT(c.DistanceTo(kEarth), c.DistanceTo(kGrass)) << "yard at row " << y;
  }
  // Across the hedge's width the upper half leans red, the lower blue.
  float upperRed = 0, upperBlue = 0, lowerRed = 0, lowerBlue = 0;
  for (int x = 0; x < 12; ++x) {
    const Rgb up = At("PvP", x, 120), low = At("PvP", x, 340);
    upperRed += up.r, upperBlue += up.b, lowerRed += low.r, lowerBlue += low.b;
  }
  EXPECT_GT(upperRed, upperBlue + 60);
  EXPECT_GT(lowerBlue, lowerRed + 60);
}

}  // namespace
}  // namespace qm
