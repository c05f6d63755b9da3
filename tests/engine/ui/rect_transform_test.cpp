// Rect transforms: anchors, pivot, anchored position and size delta give the
// rectangle and local position every layout relies on; canvases and their
// scaler turn the screen into canvas units.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_test_support.h"

namespace qm {
namespace {

// A rect's x and y are its lower-left corner measured from the pivot, so they are negative or zero
// whenever the pivot lies inside the rectangle.
void ExpectRect(const Rect& r, const Rect& want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 1e-3) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3) << what;
  EXPECT_NEAR(r.width, want.width, 1e-3) << what;
  EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}

void ExpectVec(Vector2 v, Vector2 want, const char* what) {
  EXPECT_NEAR(v.x, want.x, 1e-3) << what;
  EXPECT_NEAR(v.y, want.y, 1e-3) << what;
}

struct PlacementCase {
  const char* name;
  // Size is the parent's size times the anchor span, plus the size delta. The bottom strip spans
  // the whole width: 400 - 40 = 360 wide, and 0 + 30 = 30 high.
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect rect;            // local, pivot at the origin
  // The anchor point plus the anchored position. For the bottom-right corner that is (200, -150) +
  // (-10, 10) = (190, -140).
  Vector2 localPosition;  // in the 400x300 parent, whose pivot is its centre
  // Distances of the lower-left and upper-right corners from their own anchors. The centred case
  // gives 10 - 100 / 2 = -40 and 10 + 100 / 2 = 60 across.
  Vector2 offsetMin, offsetMax;
};

// Parent rectangle: (-200, -150) to (200, 150).
const PlacementCase kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
     {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
     {-190, -130, 380, 260}, {0, 0}, {10, 20}, {-10, -20}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 20},
     {0, -20, 50, 20}, {-195, 145}, {5, -25}, {55, -5}},
    {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 30},
     {-180, 0, 360, 30}, {0, -140}, {20, 10}, {-20, 40}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 40},
     {-80, 0, 80, 40}, {190, -140}, {-90, 10}, {-10, 50}},
};

TEST(RectTransform, AnchorsPivotAndSizeGiveRectPositionAndOffsets) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& parent = w.MakeRect("Parent", canvas, {0, 0}, {400, 300});
  for (const PlacementCase& c : kPlacements) {
    RectTransform& rt = w.MakeRect(c.name, parent, {}, {});
    rt.SetPivot(c.pivot);
    // The values are read back without stepping the engine, so a change of placement must show at
    // once.
    rt.SetPlacement(c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta);
    ExpectRect(rt.rect(), c.rect, c.name);
    ExpectVec(rt.localPosition().xy(), c.localPosition, c.name);
    ExpectVec(rt.offsetMin(), c.offsetMin, c.name);
    ExpectVec(rt.offsetMax(), c.offsetMax, c.name);
    // The same rectangle comes back when it is given by its offsets instead.
    RectTransform& byOffsets = w.MakeRect(std::string(c.name) + " offsets", parent, {}, {});
    byOffsets.SetPivot(c.pivot);
    // Anchors go in before the offsets, because offsets are measured from them. The two offsets
    // together then fix both the size and the anchored position.
    byOffsets.SetAnchors(c.anchorMin, c.anchorMax);
    byOffsets.SetOffsetMin(c.offsetMin);
    byOffsets.SetOffsetMax(c.offsetMax);
    ExpectRect(byOffsets.rect(), c.rect, c.name);
    ExpectVec(byOffsets.anchoredPosition(), c.anchoredPosition, c.name);
  }
}

TEST(RectTransform, WorldCornersAreScreenPixelsOnAnUnscaledCanvas) {
  test::UiWorld w(540, 960);
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& parent = w.MakeRect("Parent", canvas, {0, 0}, {400, 300});
  RectTransform& rt = w.MakeRect("Corner", parent, {5, -5}, {50, 20}, {0, 1}, {0, 1});
  // The pivot is the top-left corner, so it lands at (70 + 5, 630 - 5) = (75, 625), and the 50 x
  // 20 box reaches right and down from there.
  auto corners = rt.GetWorldCorners();
  // Parent centred on the screen (270, 480): its top-left is (70, 630).
  ExpectVec(corners[0].xy(), {75, 605}, "bottom-left");
  ExpectVec(corners[1].xy(), {75, 625}, "top-left");
  ExpectVec(corners[2].xy(), {125, 625}, "top-right");
  ExpectVec(corners[3].xy(), {125, 605}, "bottom-right");
}

TEST(RectTransform, SizeEdgesAndParentChangesKeepAnchoredMeaning) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& parent = w.MakeRect("Parent", canvas, {0, 0}, {400, 300});
  RectTransform& stretched = w.MakeRect("Stretched", parent, {0, 0}, {0, 0});
  stretched.SetAnchors({0, 0}, {1, 1});
  RectTransform& corner = w.MakeRect("Corner", parent, {5, -5}, {50, 20}, {0, 1}, {0, 1});

  // The parent is 400 wide and the anchors span all of it, so a width of 100 is stored as a size
  // delta of 100 - 400 = -300. The height must stay stretched.
  stretched.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
  EXPECT_FLOAT_EQ(stretched.rect().width, 100);
  EXPECT_FLOAT_EQ(stretched.sizeDelta().x, -300);
  EXPECT_FLOAT_EQ(stretched.rect().height, 300);

  RectTransform& top = w.MakeRect("Top", parent, {}, {});
  // Ties the rectangle to the parent's top edge, 10 below it. The last check on it, after the
  // parent has grown, depends on that anchoring.
  top.SetInsetAndSizeFromParentEdge(RectEdge::Top, 10, 50);
  EXPECT_FLOAT_EQ(top.rect().height, 50);
  EXPECT_NEAR(top.GetWorldCorners()[1].y, 480 + 150 - 10, 1e-3);

  // The parent grows: stretched children grow with it, anchored ones keep
  // their distance from their anchor.
  parent.SetSizeDelta({600, 500});
  EXPECT_FLOAT_EQ(stretched.rect().height, 500);
  EXPECT_FLOAT_EQ(stretched.rect().width, 300);  // 600 less the 300 the size delta takes off
  // The parent's top-left corner is now (-300, 250) from its centre; adding the unchanged anchored
  // position (5, -5) gives this point.
  ExpectVec(corner.localPosition().xy(), {-295, 245}, "corner follows the parent's top-left");
  EXPECT_NEAR(top.GetWorldCorners()[1].y, 480 + 250 - 10, 1e-3);

  // Moving by position (as tweens do) moves the anchored position with it.
  corner.SetLocalPosition({-280, 200, 0});
  // Worked backwards from the same corner: (-280 + 300, 200 - 250) = (20, -50).
  ExpectVec(corner.anchoredPosition(), {20, -50}, "anchored position follows the local one");
}

TEST(RectTransform, ReparentingLocallyKeepsLayoutValuesAndWorldReparentingKeepsPlace) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& a = w.MakeRect("A", canvas, {-100, 0}, {200, 200});
  RectTransform& b = w.MakeRect("B", canvas, {100, 100}, {300, 100});
  RectTransform& child = w.MakeRect("Child", a, {10, -10}, {40, 40}, {0, 1}, {0, 1});

  // With false the layout values stay and the place on screen changes. The new parent is 300 x
  // 100, so its top-left corner is at (-150, 50) from its centre.
  child.SetParent(&b, false);
  ExpectVec(child.anchoredPosition(), {10, -10}, "local re-parent keeps the anchored position");
  ExpectVec(child.localPosition().xy(), {-150 + 10, 50 - 10}, "placed against the new parent's corner");

  Vector3 before = child.position();
  // With true the place stays and the layout values must give way: measured from this parent's
  // top-left corner, the anchored position becomes (160, 40). The width holds because both anchors
  // are one point.
  child.SetParent(&a, true);
  EXPECT_NEAR(child.position().x, before.x, 1e-3);
  EXPECT_NEAR(child.position().y, before.y, 1e-3);
  EXPECT_FLOAT_EQ(child.rect().width, 40);
}

struct ScalerCase {
  Vector2 screen, reference;
  // 1 takes the scale from the height alone, 0 from the width alone.
  float match;
  float scale;
  // The screen size divided by the scale. At 600 x 1000 the scale is 1000 / 1920, so the canvas is
  // 1152 wide and 1920 high.
  Vector2 canvasSize;
};

TEST(CanvasScaler, FitsTheReferenceHeightAndLetsTheWidthFollowTheScreen) {
  const ScalerCase cases[] = {
      {{540, 960}, {1080, 1920}, 1, 0.5f, {1080, 1920}},
      {{1080, 1920}, {1080, 1920}, 1, 1, {1080, 1920}},
      {{1200, 1920}, {1080, 1920}, 1, 1, {1200, 1920}},       // wider phone: more width
      {{600, 1000}, {1080, 1920}, 1, 1000.0f / 1920, {1152, 1920}},
      {{540, 1920}, {1080, 1920}, 0, 0.5f, {1080, 3840}},     // fitting the width instead
  };
  for (const ScalerCase& c : cases) {
    test::UiWorld w(int(c.screen.x), int(c.screen.y));
    // The object is created with a RectTransform as its transform; the static_cast further down
    // relies on that.
    GameObject& obj = w.engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
    CanvasScaler& scaler = obj.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution(c.reference);
    scaler.SetMatchWidthOrHeight(c.match);
    Canvas& canvas = obj.AddComponent<Canvas>();
    // The scale and canvas size are checked only after a frame has run with the scaler and canvas
    // both in place.
    w.engine.Step();
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y;
    auto& rt = static_cast<RectTransform&>(obj.transform());
    EXPECT_NEAR(rt.rect().width, c.canvasSize.x, 0.05) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(rt.rect().height, c.canvasSize.y, 0.05) << c.screen.x << "x" << c.screen.y;
    // Canvas corners cover the screen exactly.
    auto corners = rt.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 0.05);
    EXPECT_NEAR(corners[2].x, c.screen.x, 0.05);
    EXPECT_NEAR(corners[2].y, c.screen.y, 0.05);
  }
}

TEST(CanvasScaler, FollowsAScreenResize) {
  test::UiWorld w(540, 960);
  GameObject& obj = w.engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
  obj.AddComponent<CanvasScaler>();
  obj.AddComponent<Canvas>();
  RectTransform& panel = w.MakeRect("Panel", obj.transform(), {0, 0}, {0, 0});
  // Stretched over the whole canvas with no margins, so the panel's top-right corner is the
  // canvas's own and shows the screen size in pixels.
  panel.SetAnchors({0, 0}, {1, 1});
  w.engine.Step();
  EXPECT_NEAR(panel.GetWorldCorners()[2].x, 540, 0.05);
  w.engine.SetScreenSize(600, 1000);
  // The new size has one frame to reach both the canvas and the stretched panel under it.
  w.engine.Step();
  EXPECT_NEAR(panel.GetWorldCorners()[2].x, 600, 0.05);
  EXPECT_NEAR(panel.GetWorldCorners()[2].y, 1000, 0.05);
}

}  // namespace
}  // namespace qm
