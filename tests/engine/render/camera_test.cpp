// Conversions between world, viewport and screen points, and the frustum test.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace qm::test {
namespace {

using CameraTest = RenderFixture;

// The tolerance absorbs float rounding in the conversions.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Viewport points run from 0 to 1 starting at the bottom left, and z is the distance from the
// camera. For (3, 0, 5) the view starts at x -0.5 and y -6, so x is 3.5 / 5 = 0.7, y is 6 / 10 =
// 0.6 and z is 5 + 10 = 15; the pixels are then 70 and 120.
TEST_F(CameraTest, ConvertsBetweenWorldViewportAndScreen) {
  camera->transform().SetPosition({2, -1, -10});
  struct Case {
    Vector3 world, viewport, screen;
  };
  // 100 x 200 pixels show 5 x 10 units around (2, -1).
  const Case cases[] = {
      {{2, -1, 0}, {0.5f, 0.5f, 10}, {50, 100, 10}},
      {{-0.5f, -6, 0}, {0, 0, 10}, {0, 0, 10}},
      {{4.5f, 4, 0}, {1, 1, 10}, {100, 200, 10}},
      {{3, 0, 5}, {0.7f, 0.6f, 15}, {70, 120, 15}},
  };
  for (const Case& c : cases) {
    ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world);
    ExpectNear(camera->ScreenToViewportPoint(c.screen), c.viewport);
  }
  EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
  EXPECT_EQ(Camera::main(), camera);
}

TEST_F(CameraTest, ViewportRectAndShakeEnterTheConversions) {
  camera->SetRect({0.5f, 0, 0.5f, 0.5f});  // the bottom-right quarter: 50 x 100 pixels
  // The view's centre moves to the middle of the rect: x is 50 + 50 / 2 = 75 and y is 100 / 2 =
  // 50.
  ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {75, 50, 10});
  camera->SetShakeOffset({1, 0});
  // The shake shifts the view one unit right, so world x 1 now sits in the centre. The way back
  // must include the same shift.
  ExpectNear(camera->WorldToScreenPoint({1, 0, 0}), {75, 50, 10});
  ExpectNear(camera->ScreenToWorldPoint({75, 50, 10}), {1, 0, 0});
}

TEST_F(CameraTest, FrustumKeepsBoxesThatTouchTheView) {
  const auto planes = camera->CalculateFrustumPlanes();  // x -2.5..2.5, y -5..5, z -9.7..990
  struct Case {
    // The second vector holds half sizes: at x 3 with 0.6 the box starts at 2.4, inside the edge
    // at 2.5, while at 3.2 with 0.5 it starts at 2.7, outside.
    Bounds box;
    bool visible;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {0.5f, 0.5f, 0}}, true},
      {{{3, 0, 0}, {0.6f, 0.5f, 0}}, true},    // overlaps the right edge
      {{{3.2f, 0, 0}, {0.5f, 0.5f, 0}}, false},
      {{{0, -5.6f, 0}, {0.5f, 0.5f, 0}}, false},
      {{{0, 0, -20}, {1, 1, 1}}, false},        // behind the camera
      {{{0, 0, 2000}, {1, 1, 1}}, false},       // past the far plane
      {{{-10, 0, 0}, {30, 0.1f, 0}}, true},     // wider than the view
  };
  for (const Case& c : cases) EXPECT_EQ(Camera::TestPlanesAABB(planes, c.box), c.visible) << c.box.center.x << "," << c.box.center.y;
}

TEST_F(CameraTest, MainCameraPrefersTheTagAndFollowsEnabling) {
  GameObject& other = engine.world().CreateObject("Other");
  Camera& second = other.AddComponent<Camera>();
  // Enabling a second camera does not take over from the tagged one.
  EXPECT_EQ(Camera::main(), camera);
  camera->gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(), camera);  // no tag: the first enabled
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.SetEnabled(false);
  // With both disabled there is no main camera, not the last one used.
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace qm::test
