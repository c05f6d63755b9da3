// Collider bounds and the 3D ray that picks colliders as flat shapes in z.
#include <cmath>

#include "tests/engine/physics/physics_scene.h"

namespace qm {
namespace {

using BoundsTest = PhysicsScene;

// Checks the world bounds of colliders and how a ray through z picks them as flat shapes.
// ExpectBounds allows 1e-4 on the centre and on the x and y extents, where scaling and rotation
// round, but wants the z extent exact, since a flat collider has 0 there. The ray test does
// without it and runs a table of rays against two shapes on different z planes.
void ExpectBounds(const Bounds& b, Vector3 center, Vector3 extents) {
  EXPECT_NEAR(b.center.x, center.x, 1e-4f);
  EXPECT_NEAR(b.center.y, center.y, 1e-4f);
  EXPECT_NEAR(b.center.z, center.z, 1e-4f);
  EXPECT_NEAR(b.extents.x, extents.x, 1e-4f);
  EXPECT_NEAR(b.extents.y, extents.y, 1e-4f);
  EXPECT_EQ(b.extents.z, extents.z);
}

TEST_F(BoundsTest, BoundsFollowScaleRotationAndOffset) {
  CircleCollider2D& circle = Circle("circle", {1, 2}, 0.5f);
  circle.transform().SetPosition({1, 2, 3});
  // Uneven scale leaves a circle a circle: the larger absolute factor counts, so 0.5 * max(2, 1)
  // gives extents of 1, and the mirrored y does not turn one negative.
  circle.transform().SetLocalScale({2, -1, 1});
  ExpectBounds(circle.bounds(), {1, 2, 3}, {1, 1, 0});

  BoxCollider2D& box = Box("box", {0, 0}, {2, 1});
  box.transform().SetEulerAngles({0, 0, 90});
  ExpectBounds(box.bounds(), {0, 0, 0}, {0.5f, 1, 0});
  box.transform().SetEulerAngles({0, 0, 45});
  // At 45 degrees both half sizes project onto each axis: (1 + 0.5) * sqrt(0.5), about 1.061.
  float h = 1.5f * std::sqrt(0.5f);
  ExpectBounds(box.bounds(), {0, 0, 0}, {h, h, 0});

  BoxCollider2D& shifted = Box("shifted", {4, 0}, {1, 1});
  shifted.SetOffset({1, -1});
  shifted.SetEnabled(false);  // read from the transform even while off
  ExpectBounds(shifted.bounds(), {5, -1, 0}, {0.5f, 0.5f, 0});
}

TEST_F(BoundsTest, Raycast3DTakesTheNearestFlatShape) {
  CircleCollider2D& front = Circle("front", {0, 0}, 1, 8);
  front.transform().SetPosition({0, 0, 0});
  BoxCollider2D& back = Box("back", {0, 0}, {4, 4}, 9);
  back.transform().SetPosition({0, 0, 5});

  struct Ray {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    int32_t mask;
    const char* expected;  // null: nothing
    float distance;
  } rays[] = {
      {"straight on", {0, 0, -10}, {0, 0, 1}, kUnlimited, kAllLayers, "front", 10},
      {"mask looks past the front", {0, 0, -10}, {0, 0, 1}, kUnlimited, 1 << 9, "back", 15},
      {"outside the circle, inside the box", {1.5f, 1.5f, -10}, {0, 0, 1}, kUnlimited, kAllLayers, "back", 15},
      {"slanted ray lands off-centre", {-3, 0, -10}, {0.3f, 0, 1}, kUnlimited, kAllLayers, "front", 10.440307f},
      {"too short", {0, 0, -10}, {0, 0, 1}, 9, kAllLayers, nullptr, 0},
      {"pointing away", {0, 0, -10}, {0, 0, -1}, kUnlimited, kAllLayers, nullptr, 0},
      {"along the plane", {-5, 0, 0}, {1, 0, 0}, kUnlimited, kAllLayers, nullptr, 0},
  };
  // Distances run along the ray, not along z. The slanted ray covers 10 in z while x goes from -3
  // to 0, so its length is 10 * sqrt(1.09) = 10.440307.
  for (const Ray& r : rays) {
    SCOPED_TRACE(r.name);
    RaycastHit3D hit = physics.Raycast3D(r.origin, r.direction, r.maxDistance, r.mask);
    EXPECT_EQ(NameOf(hit.collider), r.expected ? r.expected : "(none)");
    if (!r.expected) continue;
    EXPECT_NEAR(hit.distance, r.distance, 1e-4f);
    Vector3 expectedPoint = r.origin + r.direction.Normalized() * r.distance;
    EXPECT_NEAR(hit.point.x, expectedPoint.x, 1e-4f);
    EXPECT_NEAR(hit.point.z, hit.collider->transform().position().z, 1e-4f);
  }
}

}  // namespace
}  // namespace qm
