// What canvases draw: canvases by sorting order and children in sibling
// order, group alpha, fills, the grayscale preset, masks, repeated UV
// rectangles, colour effects and the shine, read back from the framebuffer.
#include <gtest/gtest.h>

#include "engine/render/framebuffer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_color_effect.h"
#include "engine/ui/ui_shine.h"
#include "tests/engine/ui/ui_test_support.h"

namespace qm {
namespace {

// Screen point (bottom-left origin) to the framebuffer's top-down rows.
Rgba8 At(const Framebuffer& fb, int x, int y) { return fb.GetPixel(x, fb.height() - 1 - y); }

// Each test gets its own 540 x 960 world. A rectangle's position is the offset of its centre from
// its parent's centre, so one placed directly on the canvas at {100, 0} and 100 wide is centred on
// screen point (370, 480) and covers x 320..420.
struct Drawing : ::testing::Test {
  // Every call starts from an opaque black buffer, so a channel that reads 0 where white was
  // expected means nothing was drawn there, and no picture leaks into the next.
  Framebuffer Draw() {
    Framebuffer fb(540, 960);
    fb.Clear(Rgba8{0, 0, 0, 255});
    w.ui->Draw(fb);
    return fb;
  }
  Image& Solid(const std::string& name, Transform& parent, Vector2 pos, Vector2 size, Color c) {
    Image& img = w.MakeRect(name, parent, pos, size).gameObject().AddComponent<Image>();
    img.SetColor(c);
    return img;
  }
  test::UiWorld w{540, 960};
};

TEST_F(Drawing, CanvasesDrawBySortingOrderAndChildrenBySiblingOrder) {
  RectTransform& popup = w.MakeCanvas("Popup", 1);  // made first, sorted above
  RectTransform& screen = w.MakeCanvas("Screen", 0);
  Solid("Red", popup, {0, 0}, {100, 100}, Color::Red());
  Solid("Green", screen, {0, 0}, {300, 300}, Color::Green());
  Image& blue = Solid("Blue", screen, {100, 0}, {100, 100}, Color::Blue());
  Framebuffer fb = Draw();
  EXPECT_EQ(At(fb, 270, 480), (Rgba8{255, 0, 0, 255}));   // popup over screen
  EXPECT_EQ(At(fb, 370, 480), (Rgba8{0, 0, 255, 255}));   // later sibling over earlier
  // Green covers y 330..630 while Red and Blue both start at y 430, so this point shows Green
  // alone.
  EXPECT_EQ(At(fb, 270, 380), (Rgba8{0, 255, 0, 255}));
  // Blue now draws before Green, whose x 120..420 covers it completely.
  blue.transform().SetAsFirstSibling();
  fb = Draw();
  EXPECT_EQ(At(fb, 370, 480), (Rgba8{0, 255, 0, 255}));
  popup.gameObject().GetComponent<Canvas>()->SetSortingOrder(-1);
  fb = Draw();
  EXPECT_EQ(At(fb, 270, 480), (Rgba8{0, 255, 0, 255}));
}

TEST_F(Drawing, GroupAlphaMultipliesDownTheTreeUnlessAGroupIgnoresItsParents) {
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& outer = w.MakeRect("Outer", canvas, {0, 0}, {540, 960});
  // White over black turns alpha into brightness: 255 x 0.5 is about 128 under this group, and 255
  // x 0.5 x 0.5 is about 64 under the inner one. The tolerance of 2 absorbs rounding.
  outer.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Solid("Half", outer, {-100, 0}, {100, 100}, Color::White());
  RectTransform& inner = w.MakeRect("Inner", outer, {100, 0}, {100, 100});
  CanvasGroup& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
  innerGroup.SetAlpha(0.5f);
  Solid("Quarter", inner, {0, 0}, {100, 100}, Color::White());
  Framebuffer fb = Draw();
  EXPECT_NEAR(At(fb, 170, 480).r, 128, 2);
  EXPECT_NEAR(At(fb, 370, 480).r, 64, 2);
  // Only the inner group's own 0.5 counts now, so the value rises from 64 to 128.
  innerGroup.SetIgnoreParentGroups(true);
  EXPECT_NEAR(At(Draw(), 370, 480).r, 128, 2);
}

TEST_F(Drawing, FilledImagesShowOnlyTheirShare) {
  RectTransform& canvas = w.MakeCanvas();
  Image& bar = Solid("Bar", canvas, {0, 100}, {200, 40}, Color::White());
  bar.SetType(ImageType::Filled);
  bar.SetFill({FillMethod::Horizontal, 0.5f, FillOrigin::Left, true});
  Image& gauge = Solid("Gauge", canvas, {0, -100}, {40, 200}, Color::White());
  gauge.SetType(ImageType::Filled);
  gauge.SetFill({FillMethod::Vertical, 0.25f, FillOrigin::Bottom, true});
  Framebuffer fb = Draw();
  // Bar: x 170..370, filled to 270.
  EXPECT_EQ(At(fb, 200, 580).r, 255);
  EXPECT_EQ(At(fb, 330, 580).r, 0);
  // Gauge: y 280..480, filled to 330.
  EXPECT_EQ(At(fb, 270, 300).r, 255);
  EXPECT_EQ(At(fb, 270, 400).r, 0);
  // An amount of 0 draws nothing at all: this point lay inside the filled half and was white a
  // moment ago.
  bar.SetFillAmount(0);
  EXPECT_EQ(At(Draw(), 200, 580).r, 0);
}

TEST_F(Drawing, GrayscalePresetAndColourEffectsChangeTheLook) {
  RectTransform& canvas = w.MakeCanvas();
  Image& button = Solid("Button", canvas, {-150, 0}, {120, 80}, Color::White());
  button.SetSprite("UI_Button");
  Framebuffer fb = Draw();
  Rgba8 normal = At(fb, 120, 480);
  // The sprite has to be clearly coloured before the preset is set, or the equal channels checked
  // below would prove nothing.
  EXPECT_GT(normal.r, normal.b + 80);
  button.SetMaterial("Grayscale");
  Rgba8 grey = At(Draw(), 120, 480);
  EXPECT_NEAR(grey.r, grey.g, 2);
  EXPECT_NEAR(grey.g, grey.b, 2);

  RectTransform& badge = w.MakeRect("Badge", canvas, {150, 0}, {100, 100});
  badge.gameObject().AddComponent<Image>().SetColor(Color::White());
  UiColorEffect& effect = badge.gameObject().AddComponent<UiColorEffect>();
  effect.SetColor(Color::Red());
  EXPECT_EQ(At(Draw(), 420, 480), (Rgba8{255, 255, 255, 255}));  // factor 0 changes nothing
  // Half way from white to red: red stays 255 while green falls from 255 to about 128.
  effect.SetFactor(0.5f);
  Rgba8 half = At(Draw(), 420, 480);
  EXPECT_EQ(half.r, 255);
  EXPECT_NEAR(half.g, 128, 2);
  effect.SetFactor(1);
  EXPECT_EQ(At(Draw(), 420, 480), (Rgba8{255, 0, 0, 255}));
  // Grayscale mode takes the colour out of a coloured child too.
  badge.gameObject().GetComponent<Image>()->SetColor(Color::Yellow());
  // The factor is still 1 from above. Yellow has red 255 and blue 0, so near-equal channels can
  // only come from the effect; a white image would pass without it.
  effect.SetMode(ColorEffectMode::Grayscale);
  Rgba8 g = At(Draw(), 420, 480);
  EXPECT_NEAR(g.r, g.b, 2);
}

TEST_F(Drawing, NativeSizeIsTheSpritesPixelsAndSlicedBordersKeepTheirSize) {
  RectTransform& canvas = w.MakeCanvas();
  Image& image = Solid("Button", canvas, {0, 0}, {10, 10}, Color::White());
  image.SetSprite("UI_Button");  // 96 x 56 pixels, 24-pixel borders
  image.SetNativeSize();
  EXPECT_EQ(image.rectTransform()->size(), (Vector2{96, 56}));
  EXPECT_EQ(image.preferredWidth(), 96);
  // Stretched wide and sliced, the rounded corner stays 24 pixels across.
  image.SetType(ImageType::Sliced);
  // Centred on x 270, the image now spans x 70..470 and y 452..508. Both pictures below use this
  // rectangle and differ only in the image type.
  image.rectTransform()->SetSizeDelta({400, 56});
  Framebuffer sliced = Draw();
  image.SetType(ImageType::Simple);
  Framebuffer stretched = Draw();
  // 30 pixels in from the left edge (x 70): inside the sliced picture's flat middle,
  // still in the stretched picture's corner ramp.
  EXPECT_EQ(At(sliced, 100, 480), At(sliced, 270, 480));
  // This point is 5 pixels in from the left edge. Stretching 96 pixels to 400 shows the sprite's
  // column 1 there (5 x 96 / 400 = 1.2), while slicing keeps column 5, so the corner looks
  // different.
  EXPECT_NE(At(stretched, 75, 500), At(sliced, 75, 500));
}

TEST_F(Drawing, MasksClipDrawingAndThePointer) {
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& view = w.MakeRect("View", canvas, {0, 0}, {100, 100});
  view.gameObject().AddComponent<RectMask>();
  // Wide spans x 120..420 and the view only 220..320. Both sampled points, x 300 and x 350, lie on
  // the image, so only the mask can tell them apart.
  Solid("Wide", view, {0, 0}, {300, 50}, Color::White());
  Framebuffer fb = Draw();
  EXPECT_EQ(At(fb, 300, 480).r, 255);
  EXPECT_EQ(At(fb, 350, 480).r, 0);  // beyond the view's right edge (320)
  EXPECT_TRUE(RaycastTop(*w.ui, {300, 480}).isValid());
  EXPECT_FALSE(RaycastTop(*w.ui, {350, 480}).isValid());
}

TEST_F(Drawing, RawImageRepeatsItsTextureAcrossAWideUvRectangle) {
  RectTransform& canvas = w.MakeCanvas();
  Texture stripes("Stripes", 2, 1);
  stripes.SetPixel(0, 0, Rgba8{255, 0, 0, 255});
  stripes.SetPixel(1, 0, Rgba8{0, 0, 255, 255});
  RawImage& raw = w.MakeRect("Raw", canvas, {0, 0}, {100, 20}).gameObject().AddComponent<RawImage>();
  raw.SetTexture(&stripes);
  // Two texture widths across 100 pixels give 50 pixels per repeat and 25 per texel. The samples
  // sit near the middle of their bands: x 232 is u 0.24 (red), x 257 is u 0.74 (blue), and x 282
  // is u 1.24, which wraps round to red.
  raw.SetUvRect({0, 0, 2, 1});
  Framebuffer fb = Draw();
  // x 220..320: red, blue, red, blue in 25-pixel bands.
  EXPECT_GT(At(fb, 232, 480).r, 200);
  EXPECT_GT(At(fb, 257, 480).b, 200);
  EXPECT_GT(At(fb, 282, 480).r, 200);
  EXPECT_GT(At(fb, 307, 480).b, 200);
  // At x 232, u is now 0.5 + 0.12 = 0.62, in the blue half of the texture.
  raw.SetUvRect({0.5f, 0, 1, 1});  // shifted by half: blue first
  EXPECT_GT(At(Draw(), 232, 480).b, 200);
}

TEST_F(Drawing, ShineSweepsWhileOnLoopsAfterItsIntervalAndIsGoneWhenOff) {
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& button = w.MakeRect("Button", canvas, {0, 0}, {200, 60});
  button.gameObject().AddComponent<Image>().SetColor(Color::Black());
  RectTransform& glow = w.MakeRect("Shine", button, {0, 0}, {200, 60});
  UiShine& shine = glow.gameObject().AddComponent<UiShine>();
  shine.SetDuration(1);
  shine.SetInterval(0.5f);
  // Scans the middle row across the button's full width, x 170..369. The button is black, so any
  // red found comes from the shine, wherever the sweep has got to.
  auto brightest = [&] {
    Framebuffer fb = Draw();
    int best = 0;
    for (int x = 170; x < 370; ++x) best = std::max(best, int(At(fb, x, 480).r));
    return best;
  };
  EXPECT_EQ(brightest(), 0);
  shine.SetLoop(true);
  shine.SetOn(true);
  w.engine.StepFrames(30);  // half a sweep
  EXPECT_TRUE(shine.isPlaying());
  EXPECT_NEAR(shine.progress(), 0.5f, 0.02f);
  EXPECT_GT(brightest(), 100);
  // Frame 70 in all: the one-second sweep ended at about frame 60 and the half-second interval
  // lasts until about frame 90.
  w.engine.StepFrames(40);  // sweep over, waiting out the interval
  EXPECT_FALSE(shine.isPlaying());
  EXPECT_EQ(brightest(), 0);
  // Frame 100, some ten frames into the second sweep.
  w.engine.StepFrames(30);
  EXPECT_TRUE(shine.isPlaying());
  // With looping off, the running sweep still finishes; 120 frames outlast both it and the
  // interval, so a further loop would have shown up.
  shine.SetLoop(false);
  w.engine.StepFrames(120);
  EXPECT_FALSE(shine.isPlaying());
  // Play starts a sweep by itself, with looping still off. Switching the shine off in the middle
  // of it must clear the picture at once, without another frame being stepped.
  shine.Play();
  w.engine.StepFrames(10);
  EXPECT_TRUE(shine.isPlaying());
  shine.SetOn(false);
  EXPECT_EQ(brightest(), 0);
}

}  // namespace
}  // namespace qm
