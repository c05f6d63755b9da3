// Whole frames drawn headless: where sprites land, what covers what, flips,
// culling and the placeholder for unknown catalogue keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "render_fixture.h"

namespace qm::test {
namespace {

using SpriteSceneTest = RenderFixture;

// Checks both sides of each tested edge and then counts. The red square covers screen columns 70
// to 89, so x 1.05 lands on column 71, just inside, and 0.95 on column 69, just outside.
TEST_F(SpriteSceneTest, SpriteAppearsAtItsWorldPositionAndNowhereElse) {
  AddSprite("Red", {1.5f, 2.5f, 0});
  Frame();
  // One unit is 20 pixels: the square spans x 1..2, y 2..3 in the world.
  EXPECT_EQ(AtWorld({1.5f, 2.5f}), kRed);
  EXPECT_EQ(AtWorld({1.05f, 2.05f}), kRed);
  EXPECT_EQ(AtWorld({1.95f, 2.95f}), kRed);
  EXPECT_EQ(AtWorld({0.95f, 2.5f}), kBlack);
  EXPECT_EQ(AtWorld({2.05f, 2.5f}), kBlack);
  EXPECT_EQ(AtWorld({1.5f, 3.05f}), kBlack);
  // Screen pixel by hand: x = 50 + 1.5 * 20 = 80, y = 100 + 2.5 * 20 = 150 from the bottom.
  EXPECT_EQ(fb().GetPixel(80, 200 - 1 - 150), kRed);
  int red = 0;
  for (int y = 0; y < fb().height(); ++y)
    for (int x = 0; x < fb().width(); ++x) red += fb().GetPixel(x, y) == kRed;
  // The probes above can't rule out stray red elsewhere. Exactly 400 red pixels on the whole
  // screen does, and it also catches a row or column too many or too few.
  EXPECT_EQ(red, 20 * 20);
}

TEST_F(SpriteSceneTest, CameraMoveAndShakeShiftTheView) {
  AddSprite("Red", {0, 0, 0});
  // With the camera at x 1, world 0 falls at 50 - 20 = 30, so the red square covers columns 20 to
  // 39 and the screen's centre is left black.
  camera->transform().SetPosition({1, 0, -10});
  Frame();
  EXPECT_EQ(fb().GetPixel(30, 100), kRed);  // world 0 is 20 px left of centre
  EXPECT_EQ(fb().GetPixel(50, 100), kBlack);
  // The shake adds to the camera's position: 1 + (-1) = 0, so the sprite is back at the centre
  // without the transform having changed.
  camera->SetShakeOffset({-1, 0});
  Frame();
  EXPECT_EQ(fb().GetPixel(50, 100), kRed);
}

// One way two overlapping squares can compete. The expected colour is the one seen where they
// overlap, and redCreatedFirst matters only when layer and order are equal.
struct OverlapCase {
  const char* name;
  int redOrder, blueOrder;
  const char* redLayer;
  const char* blueLayer;
  bool redCreatedFirst;
  Rgba8 expected;
};

class SortingTest : public RenderFixture, public ::testing::WithParamInterface<OverlapCase> {};

// Red covers x -0.5 to 0.5 and blue 0 to 1, so they share 0 to 0.5 and the probe at 0.25 shows the
// winner. The probes at -0.25 and 0.75 show that the loser is still drawn where nothing covers it.
TEST_P(SortingTest, HigherLayerThenOrderThenLaterCreationDrawsOnTop) {
  const OverlapCase& c = GetParam();
  RendererRegistry::Of(engine).sortingLayers().Set({"Back", "Default", "Front"});
  SpriteRenderer* red = nullptr;
  SpriteRenderer* blue = nullptr;
  // Creation order is the last tie-breaker, so the objects must really be made in the order the
  // case names. Both get their layer and order afterwards, in the same way for either branch.
  if (c.redCreatedFirst) {
    red = &AddSprite("Red", {0, 0, 0});
    blue = &AddSprite("Blue", {0.5f, 0, 0});
  } else {
    blue = &AddSprite("Blue", {0.5f, 0, 0});
    red = &AddSprite("Red", {0, 0, 0});
  }
  red->SetSortingOrder(c.redOrder);
  red->SetSortingLayerName(c.redLayer);
  blue->SetSortingOrder(c.blueOrder);
  blue->SetSortingLayerName(c.blueLayer);
  Frame();
  EXPECT_EQ(AtWorld({0.25f, 0}), c.expected);  // only the overlap is disputed
  EXPECT_EQ(AtWorld({-0.25f, 0}), kRed);
  EXPECT_EQ(AtWorld({0.75f, 0}), kBlue);
}

// Each rule is set against the weaker ones: a Front red with order 0 beats a Default blue with
// order 100. The two tie cases differ only in creation order, so the winner must swap. In the
// unknown layer case blue is created later, so red wins only if its layer ranks above Back.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingTest,
    ::testing::Values(OverlapCase{"OrderBlueHigher", 0, 1, "Default", "Default", true, kBlue},
                      OverlapCase{"OrderRedHigher", 1, 0, "Default", "Default", true, kRed},
                      OverlapCase{"NegativeOrder", -5, -6, "Default", "Default", true, kRed},
                      OverlapCase{"LayerBeatsOrder", 0, 100, "Front", "Default", true, kRed},
                      OverlapCase{"BackLayerUnder", 0, 0, "Default", "Back", false, kRed},
                      OverlapCase{"TieLaterCreatedOnTop", 3, 3, "Default", "Default", true, kBlue},
                      OverlapCase{"TieLaterCreatedOnTopSwapped", 3, 3, "Default", "Default", false, kRed},
                      OverlapCase{"UnknownLayerSortsAsDefault", 0, 0, "NoSuchLayer", "Back", true, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

// Blue has the higher order and the later creation, so in the first frame only the render queue
// can put red on top. Moving blue to the Front layer then outweighs that queue.
TEST_F(SpriteSceneTest, RenderQueueComesBeforeOrderButAfterLayer) {
  RendererRegistry::Of(engine).sortingLayers().Set({"Default", "Front"});
  SpriteRenderer& red = AddSprite("Red", {0, 0, 0});
  SpriteRenderer& blue = AddSprite("Blue", {0.5f, 0, 0});
  red.material().SetRenderQueue(3010);
  blue.SetSortingOrder(5);
  Frame();
  EXPECT_EQ(AtWorld({0.25f, 0}), kRed) << "a later queue draws over a higher order";
  blue.SetSortingLayerName("Front");
  Frame();
  EXPECT_EQ(AtWorld({0.25f, 0}), kBlue) << "the sorting layer still wins";
}

// A 4 x 2 texel sprite, left half red, right half green, pivot at its left edge.
struct SplitSprite {
  Texture texture{"split", 4, 2};
  Sprite sprite;
  SplitSprite() {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) texture.SetPixel(x, y, x < 2 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255});
    sprite.name = "Split";
    sprite.texture = &texture;
    sprite.rect = PixelRect{0, 0, 4, 2};
    // With the pivot on the left edge and two units of width, an unflipped sprite at the origin
    // shows red over x 0 to 1 and green over 1 to 2. Any mirroring therefore moves the picture as
    // well as swapping its colours.
    sprite.pivot = {0, 0.5f};
    sprite.pixelsPerUnit = 2;  // 2 x 1 units
  }
};

TEST_F(SpriteSceneTest, FlipXMirrorsAcrossThePivot) {
  SplitSprite split;
  SpriteRenderer& sr = AddSprite("Split", {0, 0, 0});
  sr.SetSprite(&split.sprite);
  Frame();
  EXPECT_EQ(AtWorld({0.5f, 0}), kRed);
  EXPECT_EQ(AtWorld({1.5f, 0}), kGreen);
  EXPECT_EQ(AtWorld({-0.5f, 0}), kBlack);
  // Flipping about the pivot sends x to -x: red moves to -1 to 0 and green to -2 to -1. Mirroring
  // inside the same rectangle would leave green at 0.5, which must be black here.
  sr.SetFlipX(true);
  Frame();
  EXPECT_EQ(AtWorld({-0.5f, 0}), kRed);
  EXPECT_EQ(AtWorld({-1.5f, 0}), kGreen);
  EXPECT_EQ(AtWorld({0.5f, 0}), kBlack);
}

TEST_F(SpriteSceneTest, NegativeScaleAndRotationFollowTheTransform) {
  SplitSprite split;
  SpriteRenderer& sr = AddSprite("Split", {0, 0, 0});
  sr.SetSprite(&split.sprite);
  // A negative x scale must give the same picture as FlipX, red nearest the pivot on the left
  // side.
  sr.transform().SetLocalScale({-1, 1, 1});
  Frame();
  EXPECT_EQ(AtWorld({-0.5f, 0}), kRed);
  EXPECT_EQ(AtWorld({-1.5f, 0}), kGreen);
  // The scale goes back to 1 before the turn. With -1 left in place, the strip would point down
  // after the 90 degree rotation instead of up, and the probes at y 0.5 and 1.5 would miss it.
  sr.transform().SetLocalScale({1, 1, 1});
  sr.transform().SetLocalEulerAngles({0, 0, 90});
  Frame();
  EXPECT_EQ(AtWorld({0, 0.5f}), kRed);
  EXPECT_EQ(AtWorld({0, 1.5f}), kGreen);
  EXPECT_EQ(AtWorld({1.5f, 0}), kBlack);
}

TEST_F(SpriteSceneTest, CullingSkipsWhatTheCameraCannotSeeOrIsMaskedOut) {
  AddSprite("Red", {0, 0, 0});
  AddSprite("Green", {20, 0, 0});  // far right of the 5-unit-wide view
  SpriteRenderer& masked = AddSprite("Blue", {-1, 0, 0});
  masked.gameObject().SetLayer(5);
  // Clears bit 5 and keeps all other layers. The blue sprite at x -1 is well inside the view of
  // -2.5 to 2.5, so only the mask can hide it, while the green one is lost to distance. Both count
  // as culled.
  camera->SetCullingMask(~(1 << 5));
  Frame();
  EXPECT_EQ(render->lastStats().drawn, 1);
  EXPECT_EQ(render->lastStats().culled, 2);
  EXPECT_EQ(AtWorld({-1, 0}), kBlack);
}

TEST_F(SpriteSceneTest, DisabledRenderersAndInactiveObjectsDrawNothing) {
  SpriteRenderer& a = AddSprite("Red", {0, 0, 0});
  SpriteRenderer& b = AddSprite("Blue", {1, 0, 0});
  a.SetEnabled(false);
  b.gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(AtWorld({0, 0}), kBlack);
  EXPECT_EQ(AtWorld({1, 0}), kBlack);
  a.SetEnabled(true);
  // The first object returns once enabled, but the second is destroyed, so the draw order must
  // hold a single entry.
  engine.world().Destroy(b.gameObject());
  Frame();
  EXPECT_EQ(AtWorld({0, 0}), kRed);
  EXPECT_EQ(render->lastDrawOrder().size(), 1u);
}

TEST_F(SpriteSceneTest, MissingKeyDrawsThePlaceholderAndWarnsOnce) {
  // Forgets which messages were already logged once. Without it, an earlier warning for the same
  // key could swallow the one this test waits for.
  Log::ResetOnce();
  Log::SetEcho(false);
  std::vector<std::string> warnings;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning) warnings.emplace_back(text);
  });
  SpriteRenderer& sr = AddSprite("Card_DoesNotExist", {0, 0, 0});
  // A second renderer with the same unknown key, and two frames, give the warning several chances
  // to repeat.
  AddSprite("Card_DoesNotExist", {-1.5f, -2, 0});
  Frame();
  Frame();
  // The callback writes to a local vector, so it has to go before that vector does. It is removed
  // ahead of the ASSERT, which would leave the function early on failure.
  Log::RemoveCallback(id);
  Log::SetEcho(true);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Card_DoesNotExist"), std::string::npos);
  EXPECT_EQ(sr.sprite(), &catalogue->placeholder());
  // The checker shows both of its colours within the placeholder's square.
  bool magenta = false, black = false;
  for (float x = -0.45f; x < 0.45f; x += 0.1f)
    for (float y = -0.45f; y < 0.45f; y += 0.1f) {
      Rgba8 p = AtWorld({x, y});
      magenta |= p == Rgba8{255, 0, 255, 255};
      black |= p == kBlack;
    }
  EXPECT_TRUE(magenta);
  EXPECT_TRUE(black);
}

TEST_F(SpriteSceneTest, CamerasDrawInDepthOrderInsideTheirViewports) {
  AddSprite("Red", {0, 0, 0});
  GameObject& second = engine.world().CreateObject("Second");
  second.transform().SetPosition({0, 0, -10});
  Camera& overlay = second.AddComponent<Camera>();
  overlay.SetOrthographicSize(5);
  // The higher depth makes this camera draw after the main one, so its blue clear replaces the
  // main camera's black at column 10.
  overlay.SetDepth(1);
  // The viewport is columns 0 to 49 at full height. Its centre is column 25, which is where world
  // 0 appears for this camera.
  overlay.SetRect({0, 0, 0.5f, 1});  // left half of the screen
  overlay.SetBackgroundColor(Color::Blue());
  Frame();
  EXPECT_EQ(fb().GetPixel(75, 10), kBlack);       // main camera's clear
  EXPECT_EQ(fb().GetPixel(10, 10), kBlue);        // the second camera cleared its half
  EXPECT_EQ(fb().GetPixel(25, 100), kRed);        // its own centre shows the sprite
  EXPECT_EQ(render->lastStats().cameras, 2);
}

TEST_F(SpriteSceneTest, OverlayPassesDrawAfterTheWorldInTheirOrder) {
  AddSprite("Red", {0, 0, 0});
  std::vector<int> calls;
  // The passes are added as 10, 0, -1 but must run by ascending order, so the calls read 1, 2. The
  // pass at -1 already finds the red sprite at the centre, since even a negative order comes after
  // the world.
  render->AddOverlayPass([&](Framebuffer& f) { calls.push_back(2); f.FillRect(0, 0, 100, 100, Rgba8{0, 0, 255, 255}); }, 10);
  int removed = render->AddOverlayPass([&](Framebuffer&) { calls.push_back(99); }, 0);
  render->AddOverlayPass([&](Framebuffer& f) { calls.push_back(1); EXPECT_EQ(f.GetPixel(50, 100), kRed); }, -1);
  render->RemoveOverlayPass(removed);
  Frame();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(fb().GetPixel(50, 50), kBlue);
}

// The camera skips its clear under a picture that hides the whole screen; a
// cover that falls short anywhere must still show the clear, not the last frame.
struct CoverCase {
  const char* name;
  Vector3 scale;
  float angle;  // degrees about z
  float alpha;
  float fill;   // a horizontal fill's amount
  Vector2 probe;  // world point that must show the clear (or the tint over it)
  Rgba8 expected;
};

class CoverTest : public RenderFixture, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTest, ACoverThatFallsShortStillShowsTheClear) {
  const CoverCase& c = GetParam();
  SpriteRenderer& cover = AddSprite("Green", {0, 0, 0});
  // Six by twelve units over a view of five by ten, so it reaches past every edge.
  cover.transform().SetLocalScale({6, 12, 1});
  // This frame leaves green in every pixel. If a later frame wrongly skipped the clear, the gap
  // would show green, which is neither the red cover nor the black clear.
  Frame();
  ASSERT_EQ(AtWorld({-2.45f, 4.95f}), kGreen);  // the whole screen, corner to corner
  ASSERT_EQ(AtWorld({2.45f, -4.95f}), kGreen);
  cover.SetSprite(std::string_view("Red"));
  cover.transform().SetLocalScale(c.scale);
  cover.transform().SetLocalEulerAngles({0, 0, c.angle});
  cover.SetColor(Color{1, 1, 1, c.alpha});
  // Half of a six unit wide cover filled from the left spans x -3 to 0, so the probe at 2 is bare
  // and the one at -1 is still covered.
  if (c.fill < 1) cover.SetFill(FillSettings{FillMethod::Horizontal, c.fill, FillOrigin::Left, true});
  Frame();
  EXPECT_EQ(AtWorld(c.probe), c.expected);
  // The point at x -1 lies under the cover in every case, which shows that the cover itself was
  // drawn.
  EXPECT_EQ(AtWorld({-1, 0}), c.alpha < 1 ? c.expected : kRed);
}

// A width of 4.9 ends at 2.45, leaving a one pixel column before the view's edge at 2.5. Turned by
// 10 degrees, the corner probe lies about 3.27 along the cover's own x axis, beyond its half width
// of 3. Half alpha red over black gives 127.5, rounded to 128.
INSTANTIATE_TEST_SUITE_P(
    Covers, CoverTest,
    ::testing::Values(CoverCase{"Whole", {6, 12, 1}, 0, 1, 1, {2.45f, 4.95f}, kRed},
                      CoverCase{"ShortOfTheEdge", {4.9f, 12, 1}, 0, 1, 1, {2.48f, 0}, kBlack},
                      CoverCase{"Turned", {6, 12, 1}, 10, 1, 1, {2.45f, 4.95f}, kBlack},
                      CoverCase{"SeeThrough", {6, 12, 1}, 0, 0.5f, 1, {2.45f, 4.95f}, Rgba8{128, 0, 0, 255}},
                      CoverCase{"HalfFilled", {6, 12, 1}, 0, 1, 0.5f, {2, 0}, kBlack}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

TEST(SpriteOpaqueTest, TheOpaqueMarkFollowsTheTexturesPixels) {
  Texture texture("T", 4, 4);
  Sprite sprite;
  sprite.texture = &texture;
  sprite.rect = PixelRect{1, 1, 2, 2};
  EXPECT_FALSE(sprite.opaque());
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) texture.SetPixel(x, y, Rgba8{10, 20, 30, 255});
  EXPECT_TRUE(sprite.opaque());  // pixels outside the rect do not count
  texture.SetPixel(2, 2, Rgba8{5, 5, 5, 128});
  EXPECT_FALSE(sprite.opaque());
  // Index 2 * 4 + 2 is the same pixel (2, 2), now written past SetPixel. An answer remembered from
  // the last call must not survive a write through data().
  texture.data()[2 * 4 + 2] = Rgba8{1, 2, 3, 255};
  EXPECT_TRUE(sprite.opaque());
}

}  // namespace
}  // namespace qm::test
