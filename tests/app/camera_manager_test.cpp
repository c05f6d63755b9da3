// Camera shake and zooms on scaled and real time, the radial sprite fill's
// shader values and the scrolling clouds.
#include "app/camera_manager.h"

#include <gtest/gtest.h>

#include "app/cloud_scroller.h"
#include "app/sprite_renderer_fill.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_system.h"

namespace qm {
namespace {

// The tests step an Engine and read what the camera, fill and cloud components leave behind.
// CameraManager changes the camera's position and orthographic size, whereas SpriteRendererFill
// and CloudScroller write values into the property block of the SpriteRenderer on their own
// object. CameraManagerTest builds its camera away from the origin and steps once, so each of its
// tests begins while the startup shake may still be running. This empty component serves as the
// optional part that CameraManager switches on and off.
class FreeCameraPart : public Component {};

class CameraManagerTest : public ::testing::Test {
 protected:
  // Not zero on any axis, so a shake that ended at the origin would be noticed.
  static constexpr Vector3 kRest{3, 4, -10};

  CameraManagerTest() {
    GameObject& object = engine.world().CreateObject("Main Camera");
    object.SetTag("MainCamera");
    // Where a battle scene places its camera, off the origin.
    object.transform().SetPosition(kRest);
    camera = &object.AddComponent<Camera>();
    manager = &object.AddComponent<CameraManager>();
    engine.Step();  // Start: the settling shake
  }
  Engine engine;
  // Registered by a member initialiser, hence before the constructor body adds the CameraManager
  // and runs its Start.
  TweenSystem& tweens = engine.AddService(std::make_unique<TweenSystem>());
  Camera* camera = nullptr;
  CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, AShakeReturnsTheCameraToWhereItStood) {
  // Lets the startup shake run out, so that the samples below come from the shake under test
  // alone.
  engine.StepSeconds(0.6);
  EXPECT_EQ(camera->transform().position(), kRest) << "the settling shake of nothing moves nothing";

  manager->OnShake(2, 1);
  float farthest = 0;
  for (int i = 0; i < 30; ++i) {
    engine.Step();
    Vector3 d = camera->transform().position() - kRest;
    // Tracks each axis by itself, not the length of the offset, because the limit holds per axis:
    // strength 2 times 0.1 gives 0.2.
    farthest = std::max({farthest, std::abs(d.x), std::abs(d.y)});
    ASSERT_EQ(camera->transform().position().z, kRest.z) << "the shake stays in the screen's plane";
  }
  EXPECT_GT(farthest, 0.01f);
  EXPECT_LE(farthest, 0.2f + 1e-4f) << "strength x 0.1";
  engine.StepSeconds(1);
  EXPECT_EQ(camera->transform().position(), kRest);

  // Overlapping shakes: the one started second would rest on a shaken spot;
  // the camera is back at its place once the last one ends.
  manager->OnShake(3, 1);
  // The first shake covers 0 to 1.0 s and the second 0.3 to 1.3 s. The check at 1.1 s finds just
  // the second one running, and by 1.5 s both are over.
  engine.StepSeconds(0.3);
  manager->OnShake(3, 1);
  engine.StepSeconds(0.8);
  EXPECT_NE(camera->transform().position(), kRest) << "the second shake still runs";
  engine.StepSeconds(0.4);
  EXPECT_EQ(camera->transform().position(), kRest);
}

TEST_F(CameraManagerTest, ZoomInFollowsGameTimeAndZoomOutRealTime) {
  int inDone = 0, outDone = 0;
  engine.time().timeScale = 0.1f;
  // The two times add up to 3.5 s of game time, or 35 real seconds at scale 0.1. The steps below
  // reach 3.6 s and then 35.6 s. The starting size of 12 applies at once, before any step.
  manager->OnDungeonZoomIn(12, 11, 3, 0.5f, [&] { ++inDone; });
  EXPECT_EQ(camera->orthographicSize(), 12);
  engine.StepSeconds(3.6);
  EXPECT_EQ(inDone, 0) << "ten times longer at time scale 0.1";
  engine.StepSeconds(32);
  EXPECT_EQ(inDone, 1);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 11);

  engine.time().timeScale = 0.3f;
  manager->OnDungeonZoomOut(11, 12, 2, 0, [&] { ++outDone; });
  // Half of the two real seconds, so the size is near the middle of 11 and 12. On game time only
  // 0.3 s would have passed.
  engine.StepSeconds(1);
  EXPECT_GT(camera->orthographicSize(), 11.2f);
  EXPECT_LT(camera->orthographicSize(), 11.8f);
  engine.StepSeconds(1.1);
  EXPECT_EQ(outDone, 1) << "its full duration in real seconds";
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 12);
}

TEST_F(CameraManagerTest, TheFreeCameraPartsAreOptional) {
  // Called before PanAndZoom is set, so both calls have to cope without a part.
  manager->EnableCameraFX();
  manager->DisableCameraFX();
  Component& pan = engine.world().CreateObject("PanAndZoom").AddComponent<FreeCameraPart>();
  manager->PanAndZoom = &pan;
  manager->EnableCameraFX();
  EXPECT_TRUE(pan.enabled());
  manager->DisableCameraFX();
  EXPECT_FALSE(pan.enabled());
}

TEST(SpriteRendererFillTest, TheArcAndGeometryFollowMethodAndOrigin) {
  Engine engine;
  GameObject& gauge = engine.world().CreateObject("Gauge");
  SpriteRenderer& renderer = gauge.AddComponent<SpriteRenderer>();
  SpriteRendererFill& fill = gauge.AddComponent<SpriteRendererFill>();
  struct Case {
    SpriteRendererFill::FillMethod method;
    SpriteRendererFill::FillOrigin origin;
    float angle;
    Vector4 coord;
    float arcAtQuarter;
  };
  using M = SpriteRendererFill::FillMethod;
  using O = SpriteRendererFill::FillOrigin;
  // The arc is the hidden share of the circle: at a quarter filled, 180 x 0.75 = 135 and 360 x
  // 0.75 = 270. A half circle limits one pair of the coordinates to half its span, with the origin
  // choosing which; a full circle keeps both pairs at -1 to 1.
  const Case cases[] = {
      {M::Radial180, O::Bottom, 0, {-1, 1, 0, -1}, 135},  {M::Radial180, O::Left, 90, {0, 1, -1, 1}, 135},
      {M::Radial180, O::Top, 0, {-1, 1, -1, 0}, 135},     {M::Radial180, O::Right, 90, {1, 0, -1, 1}, 135},
      {M::Radial360, O::Bottom, 270, {-1, 1, -1, 1}, 270}, {M::Radial360, O::Left, 180, {-1, 1, -1, 1}, 270},
      {M::Radial360, O::Top, 90, {-1, 1, -1, 1}, 270},    {M::Radial360, O::Right, 0, {-1, 1, -1, 1}, 270},
  };
  for (const Case& c : cases) {
    fill.fillMethod = c.method;
    fill.fillOrigin = c.origin;
    // Has to match the method, since the arc is worked out from it.
    fill.maxFill = c.method == M::Radial180 ? 180 : 360;
    fill.SetFill();
    fill.SetFill(0.25f);
    const PropertySheet& block = renderer.propertyBlock();
    // Packs method and origin into one number, so a failure message names the table row.
    SCOPED_TRACE(int(c.method) * 10 + int(c.origin));
    EXPECT_EQ(block.GetFloat("_Angle"), c.angle);
    EXPECT_EQ(block.GetVector("_Coord"), c.coord);
    EXPECT_EQ(block.GetFloat("_Arc1"), c.arcAtQuarter);
    EXPECT_FALSE(block.HasProperty("_Arc2"));
  }
  // The loop leaves the fill on its last row, a full circle, which is why the renderer is expected
  // to use Radial360 as well.
  fill.SetFill(1);
  EXPECT_EQ(renderer.propertyBlock().GetFloat("_Arc1"), 0) << "full: nothing hidden";
  EXPECT_EQ(renderer.fill().method, FillMethod::Radial360) << "the full circle also fills the sprite itself";
  EXPECT_EQ(renderer.fill().amount, 1);
}

TEST(CloudScrollerTest, ScrollsOneWidthEveryTwentySecondsOfGameTime) {
  Engine engine;
  GameObject& clouds = engine.world().CreateObject("Clouds");
  SpriteRenderer& renderer = clouds.AddComponent<SpriteRenderer>();
  clouds.AddComponent<CloudScroller>();
  engine.Step();
  engine.StepSeconds(20);
  // In this vector x and y are the tiling and z and w the offset. One width in 20 s is 0.05 a
  // second, so the tolerance of 0.01 allows 0.2 s.
  EXPECT_NEAR(renderer.propertyBlock().GetVector("_MainTex_ST").z, 1, 0.01);
  engine.time().timeScale = 0;
  float held = renderer.propertyBlock().GetVector("_MainTex_ST").z;
  // Five seconds would shift the offset by 0.25 if the clouds followed real time.
  engine.StepSeconds(5);
  EXPECT_EQ(renderer.propertyBlock().GetVector("_MainTex_ST").z, held);
  EXPECT_EQ(renderer.propertyBlock().GetVector("_MainTex_ST").x, 1) << "tiling stays 1 by 1";
}

}  // namespace
}  // namespace qm
