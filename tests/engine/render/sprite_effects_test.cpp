// The looks game views set through materials and property blocks, drawn on
// a one-unit red square over the black background.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/sprite_shading.h"
#include "render_fixture.h"

namespace qm::test {
namespace {

// Draws sprites through the render fixture and reads back single pixels to check colours, effects,
// fills, slicing and texture offsets. In the table-driven tests a row sets up one renderer, a
// frame is drawn, and a few world positions are compared with the row's expectations. Settings
// reach the renderer through its own setters, its material's keywords and values, or a property
// block, and several rows check which of these wins. Changes show only after the next Frame(), so
// tests that alter a renderer midway draw again before they read.
struct LookCase {
  const char* name;
  std::function<void(SpriteRenderer&)> setup;
  Rgba8 centre;
  Rgba8 nearTop;     // inside, 0.35 above the centre
  Rgba8 nearBottom;  // inside, 0.35 below
  Rgba8 outside;     // 0.1 beyond the right edge
};

// Reads the renderer's current block, edits it and sets it back, so properties from earlier calls
// are kept. Setting a fresh block instead would drop them.
void Block(SpriteRenderer& sr, const std::function<void(MaterialPropertyBlock&)>& edit) {
  MaterialPropertyBlock block;
  sr.GetPropertyBlock(block);
  edit(block);
  sr.SetPropertyBlock(block);
}

class LookTest : public RenderFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookTest, DrawsTheLookItsPropertiesAsk) {
  const LookCase& c = GetParam();
  SpriteRenderer& sr = AddSprite("Red", {0, 0, 0});
  c.setup(sr);
  Frame();
  // The square reaches 0.5 from its centre and a unit is 20 pixels. The 0.02 offset is 0.4 of a
  // pixel, which moves each point off the boundary between two pixels; 0.6 lies 2 pixels beyond
  // the right edge.
  EXPECT_EQ(AtWorld({0.02f, 0.02f}), c.centre);
  EXPECT_EQ(AtWorld({0.02f, 0.37f}), c.nearTop);
  EXPECT_EQ(AtWorld({0.02f, -0.37f}), c.nearBottom);
  EXPECT_EQ(AtWorld({0.6f, 0.02f}), c.outside);
}

// Halfway from red to white: green and blue become 127.5 and round to 128.
const Rgba8 kPink{255, 128, 128, 255};
const Rgba8 kGray{76, 76, 76, 255};  // the luminance of pure red
// Red at half alpha over black: 127.5 rounds to 128, and the result stays opaque.
const Rgba8 kHalfRed{128, 0, 0, 255};

// Rows are best read in contrast with their neighbours: clipping needs its keyword as well as an
// amount, while an outline appears with either the keyword or an alpha of 1. The fade leaves the
// square whole at 0.1 and removes it at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookTest,
    ::testing::Values(
        LookCase{"Plain", [](SpriteRenderer&) {}, kRed, kRed, kRed, kBlack},
        LookCase{"RendererColourTints", [](SpriteRenderer& sr) { sr.SetColor({1, 0, 0, 0.5f}); }, kHalfRed, kHalfRed, kHalfRed, kBlack},
        LookCase{"AlphaProperty", [](SpriteRenderer& sr) { Block(sr, [](auto& b) { b.SetFloat("_Alpha", 0.5f); }); },
                 kHalfRed, kHalfRed, kHalfRed, kBlack},
        LookCase{"ColorPropertyMultiplies", [](SpriteRenderer& sr) {
                   // A white sprite leaves the two tints alone: (1, 0, 1) times (0, 1, 1) is (0,
                   // 0, 1), so only blue survives. If one tint replaced the other, a second
                   // channel would remain.
                   sr.SetSprite(std::string_view("White"));
                   sr.SetColor({1, 0, 1, 1});
                   Block(sr, [](auto& b) { b.SetColor("_Color", Color{0, 1, 1, 1}); });
                 },
                 Rgba8{0, 0, 255, 255}, Rgba8{0, 0, 255, 255}, Rgba8{0, 0, 255, 255}, kBlack},
        LookCase{"GreyscaleKeywordGivesEqualChannels",
                 [](SpriteRenderer& sr) { sr.material().EnableKeyword(shader::kGreyscaleOn); }, kGray, kGray, kGray, kBlack},
        LookCase{"FullHitFlashIsTheFlashColour", [](SpriteRenderer& sr) { Block(sr, [](auto& b) { b.SetFloat("_HitEffectBlend", 1); }); },
                 kWhite, kWhite, kWhite, kBlack},
        LookCase{"HalfHitFlash",
                 [](SpriteRenderer& sr) {
                   Block(sr, [](auto& b) {
                     b.SetFloat("_HitEffectBlend", 0.5f);
                     b.SetColor("_HitEffectColor", Color::White());
                   });
                 },
                 kPink, kPink, kPink, kBlack},
        LookCase{"FadeAtItsStartIsWhole", [](SpriteRenderer& sr) { Block(sr, [](auto& b) { b.SetFloat("_FadeAmount", 0.1f); }); },
                 kRed, kRed, kRed, kBlack},
        LookCase{"FadeAtOneIsGone", [](SpriteRenderer& sr) { Block(sr, [](auto& b) { b.SetFloat("_FadeAmount", 1); }); },
                 kBlack, kBlack, kBlack, kBlack},
        LookCase{"ClipHidesFromTheBottom",
                 [](SpriteRenderer& sr) {
                   sr.material().EnableKeyword(shader::kClippingOn);
                   // Positions are measured up from the bottom edge: the sample at -0.37 sits at
                   // 0.13, below 0.4, and disappears. The centre at 0.52 and the upper sample at
                   // 0.87 stay.
                   Block(sr, [](auto& b) { b.SetFloat("_ClipUvDown", 0.4f); });
                 },
                 kRed, kRed, kBlack, kBlack},
        LookCase{"ClipAmountWithoutKeywordDoesNothing", [](SpriteRenderer& sr) { Block(sr, [](auto& b) { b.SetFloat("_ClipUvDown", 0.4f); }); },
                 kRed, kRed, kRed, kBlack},
        LookCase{"OutlineKeywordDrawsAroundTheEdge",
                 [](SpriteRenderer& sr) {
                   // No outline alpha is set, so the keyword alone must be enough to colour the
                   // sample 0.1 units outside the square.
                   sr.material().EnableKeyword(shader::kOutlineOn);
                   Block(sr, [](auto& b) { b.SetColor("_OutlineColor", Color::Green()); });
                 },
                 kRed, kRed, kRed, kGreen},
        LookCase{"OutlineAlphaAloneTurnsItOn",
                 [](SpriteRenderer& sr) {
                   Block(sr, [](auto& b) {
                     b.SetColor("_OutlineColor", Color::Green());
                     b.SetFloat("_OutlineAlpha", 1);
                   });
                 },
                 kRed, kRed, kRed, kGreen},
        LookCase{"OutlineAlphaZeroHidesIt",
                 [](SpriteRenderer& sr) {
                   sr.material().EnableKeyword(shader::kOutlineOn);
                   // An explicit 0 beats the keyword, whereas an alpha that was not set at all
                   // still lets the outline show.
                   Block(sr, [](auto& b) { b.SetFloat("_OutlineAlpha", 0); });
                 },
                 kRed, kRed, kRed, kBlack},
        LookCase{"BlockOverridesTheMaterial",
                 [](SpriteRenderer& sr) {
                   sr.material().SetFloat("_HitEffectBlend", 1);
                   // The block's 0 must count as a value that is present. Treating zero as unset
                   // would fall back to the material's 1 and turn the square white.
                   Block(sr, [](auto& b) { b.SetFloat("_HitEffectBlend", 0); });
                 },
                 kRed, kRed, kRed, kBlack},
        LookCase{"MaterialValueUsedWhenTheBlockLacksIt", [](SpriteRenderer& sr) { sr.material().SetFloat("_HitEffectBlend", 1); },
                 kWhite, kWhite, kWhite, kBlack}),
    [](const auto& info) { return std::string(info.param.name); });

using EffectsTest = RenderFixture;

TEST_F(EffectsTest, AlphaBlendsOverWhatIsBehind) {
  AddSprite("Blue", {0, 0, 0}, 0);
  SpriteRenderer& red = AddSprite("Red", {0, 0, 0}, 1);
  red.SetColor({1, 1, 1, 0.25f});
  Frame();
  // A quarter of red over blue: 255 x 0.25 = 63.75 rounds to 64, and 255 x 0.75 = 191.25 rounds to
  // 191.
  EXPECT_EQ(AtWorld({0, 0}), (Rgba8{64, 0, 191, 255}));
}

TEST_F(EffectsTest, DissolveRemovesMoreAsTheFadeRises) {
  SpriteRenderer& sr = AddSprite("Red", {0, 0, 0});
  sr.transform().SetLocalScale({4, 4, 1});  // 80 x 80 pixels, 20 x 20 texels
  // Draws one frame at the given fade and returns the share of pixels still exactly red within the
  // 80 x 80 square, so any blended pixel counts as gone.
  auto redShare = [&](float fade) {
    MaterialPropertyBlock b;
    b.SetFloat("_FadeAmount", fade);
    sr.SetPropertyBlock(b);
    Frame();
    int red = 0, total = 0;
    // These bounds are the scaled square on screen, centred on pixel (50, 100). They must follow
    // any change to its scale or position.
    for (int y = 60; y < 140; ++y)
      for (int x = 10; x < 90; ++x, ++total) red += fb().GetPixel(x, y) == kRed;
    return static_cast<double>(red) / total;
  };
  // The fade runs from 0.1 (whole) to 1 (gone), so 0.55 is its midpoint, (0.55 - 0.1) / 0.9 = 0.5.
  // About half should remain, and the limits 0.25 and 0.75 leave room for an uneven pattern.
  const double a = redShare(0.3f), b = redShare(0.55f), c = redShare(0.8f);
  EXPECT_GT(a, b);
  EXPECT_GT(b, c);
  EXPECT_GT(b, 0.25);
  EXPECT_LT(b, 0.75);
  EXPECT_GT(c, 0.0);
}

struct FillCase {
  const char* name;
  FillSettings fill;
  // The corners run counter-clockwise from the top right, which is the order of the four flags in
  // the rows below.
  bool topRight, topLeft, bottomLeft, bottomRight;
};

class FillTest : public RenderFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsTheFilledShareOfThePicture) {
  const FillCase& c = GetParam();
  SpriteRenderer& sr = AddSprite("Red", {0, 0, 0});
  sr.transform().SetLocalScale({4, 4, 1});
  sr.SetFill(c.fill);
  Frame();
  // The square reaches 2 units each way, so the points at 1 are the centres of its quadrants, well
  // away from the edges of the quarter and half fills.
  auto shown = [&](Vector2 p) { return AtWorld(p) == kRed; };
  EXPECT_EQ(shown({1, 1}), c.topRight);
  EXPECT_EQ(shown({-1, 1}), c.topLeft);
  EXPECT_EQ(shown({-1, -1}), c.bottomLeft);
  EXPECT_EQ(shown({1, -1}), c.bottomRight);
}

// Clockwise from the bottom leads to the left side first, so a half fill shows bottom left and top
// left. Three quarters clockwise from the right covers bottom right, bottom left and top left,
// leaving out the top right.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(
        FillCase{"RadialQuarterFromTopClockwise", {FillMethod::Radial360, 0.25f, FillOrigin::Top, true}, true, false, false, false},
        FillCase{"RadialQuarterFromTopCounterClockwise", {FillMethod::Radial360, 0.25f, FillOrigin::Top, false}, false, true, false, false},
        FillCase{"RadialHalfFromBottomClockwise", {FillMethod::Radial360, 0.5f, FillOrigin::Bottom, true}, false, true, true, false},
        FillCase{"RadialThreeQuartersFromRight", {FillMethod::Radial360, 0.75f, FillOrigin::Right, true}, false, true, true, true},
        FillCase{"RadialEmpty", {FillMethod::Radial360, 0, FillOrigin::Top, true}, false, false, false, false},
        FillCase{"RadialFull", {FillMethod::Radial360, 1, FillOrigin::Top, true}, true, true, true, true},
        FillCase{"HorizontalHalfFromLeft", {FillMethod::Horizontal, 0.5f, FillOrigin::Left, true}, false, true, true, false},
        FillCase{"HorizontalHalfFromRight", {FillMethod::Horizontal, 0.5f, FillOrigin::Right, true}, true, false, false, true},
        FillCase{"VerticalHalfFromTop", {FillMethod::Vertical, 0.5f, FillOrigin::Top, true}, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// 6 x 6 texels: a 2-texel blue frame around red, sliced with 2-texel borders.
struct FramedSprite {
  Texture texture{"framed", 6, 6};
  Sprite sprite;
  FramedSprite() {
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        // Columns and rows 0, 1, 4 and 5 are frame, which leaves a red centre of 2 x 2 texels.
        bool frame = x < 2 || y < 2 || x >= 4 || y >= 4;
        texture.SetPixel(x, y, frame ? Rgba8{0, 0, 255, 255} : Rgba8{255, 0, 0, 255});
      }
    sprite.name = "Framed";
    // Points at this object's own member, so a copied FramedSprite would still refer to the
    // texture of its source.
    sprite.texture = &texture;
    sprite.rect = PixelRect{0, 0, 6, 6};
    sprite.pixelsPerUnit = 2;  // 3 x 3 units, borders of 1 unit
    sprite.border = Vector4{2, 2, 2, 2};
  }
};

TEST_F(EffectsTest, SlicedDrawingKeepsBordersWhileSimpleScalesThem) {
  FramedSprite framed;
  SpriteRenderer& sr = AddSprite("Framed", {0, 0, 0});
  sr.SetSprite(&framed.sprite);
  sr.SetDrawMode(SpriteDrawMode::Sliced);
  // The natural 3 x 3 units stretch to 4.5 x 8, with edges at 2.25 and 4, while the borders stay 1
  // unit wide. At x = -1 the sample is 1.25 units in from the left edge, already past the border.
  sr.SetSize({4.5f, 8});
  Frame();
  EXPECT_EQ(AtWorld({-2.0f, 0}), kBlue);   // within 1 unit of the left edge at -2.25
  EXPECT_EQ(AtWorld({-1.0f, 0}), kRed);
  EXPECT_EQ(AtWorld({0, 3.5f}), kBlue);    // within 1 unit of the top edge at 4
  EXPECT_EQ(AtWorld({0, 2.5f}), kRed);
  EXPECT_EQ(AtWorld({-2.4f, 0}), kBlack);
  // In simple mode the size set above no longer counts: 3 units times a scale of 2 puts the edges
  // at 3. The border then covers -3 to -1, so -1.5 is blue and -0.5 is red.
  sr.SetDrawMode(SpriteDrawMode::Simple);
  sr.transform().SetLocalScale({2, 2, 1});  // 6 x 6 units, borders 2 units
  Frame();
  EXPECT_EQ(AtWorld({-1.5f, 0}), kBlue);
  EXPECT_EQ(AtWorld({-0.5f, 0}), kRed);
}

TEST_F(EffectsTest, TextureOffsetScrollsAndWrapsThePicture) {
  Texture texture("split", 4, 1);
  for (int x = 0; x < 4; ++x) texture.SetPixel(x, 0, x < 2 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255});
  Sprite split;
  split.texture = &texture;
  split.rect = PixelRect{0, 0, 4, 1};
  split.pixelsPerUnit = 2;  // 2 x 0.5 units, centred
  SpriteRenderer& sr = AddSprite("Split", {0, 0, 0});
  sr.SetSprite(&split);
  Frame();
  EXPECT_EQ(AtWorld({-0.5f, 0}), kRed);
  EXPECT_EQ(AtWorld({0.5f, 0}), kGreen);
  MaterialPropertyBlock b;
  // The third component shifts the picture by half its width. The point at -0.5 is a quarter of
  // the way across and now reads 0.75, which is green; the one at 0.5 reads 1.25, wraps to 0.25
  // and is red.
  b.SetVector("_MainTex_ST", Vector4{1, 1, 0.5f, 0});
  sr.SetPropertyBlock(b);
  Frame();
  EXPECT_EQ(AtWorld({-0.5f, 0}), kGreen);
  EXPECT_EQ(AtWorld({0.5f, 0}), kRed);
  b.SetVector("_MainTex_ST", Vector4{1, 1, 7.25f, 0});  // grows without bound; only the fraction counts
  sr.SetPropertyBlock(b);
  Frame();
  // An offset of 7.25 acts as 0.25. Across the 2-unit width, -0.9 reads 0.05 + 0.25 = 0.3 (red), 0
  // reads 0.75 (green), and 0.8 reads 1.15, which wraps to 0.15 (red).
  EXPECT_EQ(AtWorld({-0.9f, 0}), kRed);
  EXPECT_EQ(AtWorld({0, 0}), kGreen);
  EXPECT_EQ(AtWorld({0.8f, 0}), kRed);
}

}  // namespace
}  // namespace qm::test
