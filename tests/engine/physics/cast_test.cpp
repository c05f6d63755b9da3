// Circle, box and ray casts: hit order, distances within the stated
// tolerance, normals, contact points, masks and starts inside a collider.
#include <cmath>
#include <optional>
#include <vector>

#include "tests/engine/physics/physics_scene.h"

namespace qm {
namespace {

// Casts circles, boxes and rays through one small fixed scene and compares each hit with geometry
// worked out by hand. SetUp builds the four shapes before every test, and two tables hold the
// circle and box casts and the rays, each run by a single loop. Shape casts may stop a little
// short of contact, so they are checked against a one-sided slack; rays are held to 1e-4. The
// remaining tests cover ties in distance, repeatability and NaN input. Moving or resizing a shape
// in SetUp means working out the table numbers again.
constexpr int kUnits = 8;
constexpr int kWalls = 9;
constexpr int kObstacle = 10;

// A: circle r 1 at (0, 0); B: box 2 x 2 at (5, 0), spanning x 4..6; C: circle
// r 0.5 at (10, 0); D: box 1 x 1 at (0, 5), its top edge at y 5.5.
class CastTest : public PhysicsScene {
 protected:
  void SetUp() override {
    Circle("A", {0, 0}, 1, kUnits);
    Box("B", {5, 0}, {2, 2}, kWalls);
    Circle("C", {10, 0}, 0.5f, kUnits);
    Box("D", {0, 5}, {1, 1}, kObstacle);
  }
};

// Distance is how far the cast shape's centre travels, not the gap between the surfaces; the
// normal points from the collider back towards the cast shape.
struct Expected {
  const char* collider;
  float distance;
  Vector2 normal;
  std::optional<Vector2> point;  // unset where a flat face makes any point along it right
};

struct CastCase {
  const char* name;
  bool box;  // BoxCast (first hit only) instead of CircleCastAll
  Vector2 origin;
  float radius;  // circle casts
  Vector2 size;  // box casts
  Vector2 direction;
  float distance;
  int32_t mask;
  // Nearest first, and complete: an extra hit fails the case just as a missing one does. A box
  // case can list one hit at most.
  std::vector<Expected> hits;
  float slack = kCastTolerance;  // how far short of the exact contact a hit may stop
  float angle = 0;               // box casts
};

// The circle's centre stops at (-0.8, 5.9), and the corner (-0.5, 5.5) lies (0.3, -0.4) from it,
// exactly one radius. Stopping short by the tolerance along the normal therefore costs tolerance /
// 0.6 along the path.
const float kGrazeSlack = kCastTolerance / 0.6f;  // the graze meets the corner at cos 0.6 to the path

// Distances come from where the centre stands at contact. Starting at x -5 with radius 0.5, it
// meets A at -1.5 (3.5 travelled), B at 3.5 (8.5) and C at 9 (14), so a limit of 13.9 loses just
// C. The box turned by 45 degrees leads with a corner sqrt(0.5) ahead of its centre, hence 9 -
// sqrt(0.5).
const CastCase kCastCases[] = {
    {"start inside a circle separates outward", false, {0.5f, 0}, 0.25f, {}, {1, 0}, 3, kAllLayers,
     {{"A", 0, {1, 0}, Vector2{1, 0}}}},
    {"start inside a box takes the nearest face", false, {4.2f, 0.5f}, 0.1f, {}, {0, 1}, 0.1f, 1 << kWalls,
     {{"B", 0, {-1, 0}, Vector2{4, 0.5f}}}},
    {"three hits nearest first, unlimited", false, {-5, 0}, 0.5f, {}, {1, 0}, kUnlimited, kAllLayers,
     {{"A", 3.5f, {-1, 0}, Vector2{-1, 0}}, {"B", 8.5f, {-1, 0}, Vector2{4, 0}}, {"C", 14, {-1, 0}, Vector2{9.5f, 0}}}},
    {"direction length does not matter", false, {-5, 0}, 0.5f, {}, {7, 0}, 20, kAllLayers,
     {{"A", 3.5f, {-1, 0}, Vector2{-1, 0}}, {"B", 8.5f, {-1, 0}, Vector2{4, 0}}, {"C", 14, {-1, 0}, Vector2{9.5f, 0}}}},
    {"distance ends before the third", false, {-5, 0}, 0.5f, {}, {1, 0}, 13.9f, kAllLayers,
     {{"A", 3.5f, {-1, 0}, Vector2{-1, 0}}, {"B", 8.5f, {-1, 0}, Vector2{4, 0}}}},
    {"mask keeps only the wall", false, {-5, 0}, 0.5f, {}, {1, 0}, kUnlimited, 1 << kWalls,
     {{"B", 8.5f, {-1, 0}, Vector2{4, 0}}}},
    {"mask with no collider's layer", false, {-5, 0}, 0.5f, {}, {1, 0}, kUnlimited, 1 << 20, {}},
    {"zero distance gives only what it starts in", false, {3.6f, 0}, 0.5f, {}, {1, 0}, 0, kAllLayers,
     {{"B", 0, {-1, 0}, Vector2{4, 0}}}},
    {"zero distance touching nothing", false, {2.5f, 0}, 0.5f, {}, {1, 0}, 0, kAllLayers, {}},
    {"zero direction acts as zero distance", false, {3.6f, 0}, 0.5f, {}, {0, 0}, 5, kAllLayers,
     {{"B", 0, {-1, 0}, Vector2{4, 0}}}},
    {"graze clearing the box by 4 tolerances misses", false, {-3, 5.5f + 0.5f + 4 * kCastTolerance}, 0.5f, {},
     {1, 0}, 6, kAllLayers, {}},
    {"graze cutting the corner hits it", false, {-3, 5.9f}, 0.5f, {}, {1, 0}, 6, kAllLayers,
     {{"D", 2.2f, {-0.6f, 0.8f}, Vector2{-0.5f, 5.5f}}}, kGrazeSlack},
    {"oblique hit on a circle", false, {-3, 3}, 0.5f, {}, {1, -1}, 10, 1 << kUnits,
     {{"A", 3 * std::sqrt(2.0f) - 1.5f, {-std::sqrt(0.5f), std::sqrt(0.5f)}, Vector2{-std::sqrt(0.5f), std::sqrt(0.5f)}}}},
    {"box cast meets the circle at its leftmost point", true, {-5, 0}, 0, {1, 1}, {1, 0}, kUnlimited, kAllLayers,
     {{"A", 3.5f, {-1, 0}, Vector2{-1, 0}}}},
    {"box cast meets the wall face", true, {-5, 0}, 0, {1, 1}, {1, 0}, 20, 1 << kWalls,
     {{"B", 8.5f, {-1, 0}, std::nullopt}}},
    {"box cast down onto the obstacle's top", true, {0, 8}, 0, {0.4f, 0.4f}, {0, -1}, 5, 1 << kObstacle,
     {{"D", 2.3f, {0, 1}, std::nullopt}}},
    {"box cast starting inside", true, {5.5f, 0}, 0, {0.4f, 0.4f}, {0, 1}, 5, 1 << kWalls,
     {{"B", 0, {1, 0}, std::nullopt}}},
    {"turned box cast meets the wall with its corner", true, {-5, 0}, 0, {1, 1}, {1, 0}, 20, 1 << kWalls,
     {{"B", 9 - std::sqrt(0.5f), {-1, 0}, Vector2{4, 0}}}, kCastTolerance, 45},
    {"box cast short of everything", true, {-5, 0}, 0, {1, 1}, {1, 0}, 3, kAllLayers, {}},
};

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST_F(CastTest, CastCases) {
  for (const CastCase& c : kCastCases) {
    SCOPED_TRACE(c.name);
    std::vector<RaycastHit2D> hits;
    if (c.box) {
      RaycastHit2D hit = physics.BoxCast(c.origin, c.size, c.angle, c.direction, c.distance, c.mask);
      // A miss leaves the list empty, so box casts go through the same checks as circle casts.
      if (hit) hits.push_back(hit);
    } else {
      hits = physics.CircleCastAll(c.origin, c.radius, c.direction, c.distance, c.mask);
      RaycastHit2D first = physics.CircleCast(c.origin, c.radius, c.direction, c.distance, c.mask);
      // The single cast must agree with the head of the full list, including when both find
      // nothing.
      EXPECT_EQ(NameOf(first.collider), hits.empty() ? "(none)" : NameOf(hits[0].collider));
    }
    // Has to stop the test on a mismatch, because the loop below indexes c.hits by the position in
    // hits.
    ASSERT_EQ(hits.size(), c.hits.size());
    Vector2 dir = c.direction.Normalized();
    for (size_t i = 0; i < hits.size(); ++i) {
      const RaycastHit2D& h = hits[i];
      const Expected& e = c.hits[i];
      EXPECT_EQ(NameOf(h.collider), e.collider);
      EXPECT_EQ(h.transform(), &h.collider->transform());
      // Never past the exact contact, never short of it by more than the tolerance.
      EXPECT_LE(h.distance, e.distance + 1e-4f);
      // The lower bound is the loose one: a hit may stop short by the slack, while the upper bound
      // leaves room for rounding only.
      EXPECT_GE(h.distance, e.distance - c.slack);
      ExpectNear(h.normal, e.normal, 0.01f, "normal");
      EXPECT_NEAR(h.normal.Magnitude(), 1, 1e-4f);
      // The point depends on both the centre and the normal, so it gets twice the slack of the
      // distance.
      if (e.point) ExpectNear(h.point, *e.point, 2 * c.slack, "point");
      ExpectNear(h.centroid, c.origin + dir * h.distance, 1e-4f, "centroid");
      // Zero distance is set apart because 0 / 0 would give NaN; an unlimited cast has no finite
      // length to be a fraction of.
      float expectedFraction = (std::isinf(c.distance) || c.distance == 0) ? 0 : h.distance / c.distance;
      EXPECT_NEAR(h.fraction, expectedFraction, 1e-5f);
      // The cast circle's centre at contact is the point moved out by the radius.
      if (!c.box && h.distance > 0) ExpectNear(h.point + h.normal * c.radius, h.centroid, 1e-4f, "point + normal r");
    }
  }
}

TEST_F(CastTest, HitsAtEqualDistanceKeepCreationOrder) {
  // Identical walls are met at exactly the same distance; creation order decides.
  const char* names[] = {"w3", "w1", "w4", "w0", "w2"};
  // The names are out of alphabetical order, so sorting ties by name would fail here. Layer 20
  // keeps the shapes from SetUp out of the result.
  for (const char* n : names) Box(n, {0, -10}, {2, 1}, 20);
  auto hits = physics.CircleCastAll({0, -6}, 0.5f, {0, -1}, kUnlimited, 1 << 20);
  ASSERT_EQ(hits.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(NameOf(hits[i].collider), names[i]);
    // Exact on purpose: if the distances differed by even a rounding step, the order would come
    // from them and not from creation.
    EXPECT_EQ(hits[i].distance, hits[0].distance);
  }
}

TEST_F(CastTest, RepeatedCastsGiveIdenticalResults) {
  auto first = physics.CircleCastAll({-5, 0.3f}, 0.5f, {1, 0.05f}, kUnlimited);
  for (int i = 0; i < 3; ++i) {
    auto again = physics.CircleCastAll({-5, 0.3f}, 0.5f, {1, 0.05f}, kUnlimited);
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
      // Compared without tolerance, since the same query on an unchanged scene must give the same
      // bits each time.
      EXPECT_EQ(again[k].collider, first[k].collider);
      EXPECT_EQ(again[k].distance, first[k].distance);
      EXPECT_EQ(again[k].normal, first[k].normal);
      EXPECT_EQ(again[k].point, first[k].point);
    }
  }
}

struct RayCase {
  const char* name;
  Vector2 origin;
  Vector2 direction;
  float distance;
  int32_t mask;
  const char* collider;  // null: no hit
  // Measured in world units whatever the direction's length: from y 4 down to B's top at y 1 is 3,
  // although the direction given is (0, -3).
  float hitDistance;
  Vector2 point;
  Vector2 normal;
};

// A ray that starts inside a collider reports distance 0 at its own origin, with the reversed
// direction as normal, as no surface was crossed. When the mask leaves that collider out, the ray
// goes on: from x 0.2 to B's face at 4 is 3.8.
const RayCase kRayCases[] = {
    {"first of a row", {-5, 0}, {1, 0}, kUnlimited, kAllLayers, "A", 4, {-1, 0}, {-1, 0}},
    {"mask skips the circle", {-5, 0}, {1, 0}, kUnlimited, 1 << kWalls, "B", 9, {4, 0}, {-1, 0}},
    {"too short", {-5, 0}, {1, 0}, 3.9f, kAllLayers, nullptr, 0, {}, {}},
    {"box face from above", {5.5f, 4}, {0, -3}, 10, kAllLayers, "B", 3, {5.5f, 1}, {0, 1}},
    {"oblique into the circle", {-3, -3}, {1, 1}, kUnlimited, kAllLayers, "A",
     3 * std::sqrt(2.0f) - 1, {-std::sqrt(0.5f), -std::sqrt(0.5f)}, {-std::sqrt(0.5f), -std::sqrt(0.5f)}},
    {"start inside hits at the origin, facing back", {0.2f, 0.1f}, {1, 0}, 5, kAllLayers, "A", 0, {0.2f, 0.1f},
     {-1, 0}},
    {"start inside an unmasked collider goes on", {0.2f, 0}, {1, 0}, kUnlimited, 1 << kWalls, "B", 3.8f, {4, 0},
     {-1, 0}},
    {"passes between", {2.5f, -5}, {0, 1}, kUnlimited, kAllLayers, nullptr, 0, {}, {}},
};

TEST_F(CastTest, RaycastCases) {
  for (const RayCase& c : kRayCases) {
    SCOPED_TRACE(c.name);
    RaycastHit2D hit = physics.Raycast(c.origin, c.direction, c.distance, c.mask);
    if (!c.collider) {
      EXPECT_FALSE(hit) << NameOf(hit.collider);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit.collider), c.collider);
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f);
    ExpectNear(hit.point, c.point, 1e-4f, "point");
    ExpectNear(hit.normal, c.normal, 1e-4f, "normal");
    // A ray has no radius, so the centre at contact and the contact point are one and the same.
    EXPECT_EQ(hit.centroid, hit.point);
  }
}

TEST_F(CastTest, NonFiniteInputGivesNothing) {
  // Put in turn into the origin, direction, size and distance; each must end as an ordinary miss.
  const float nan = std::nanf("");
  EXPECT_TRUE(physics.CircleCastAll({nan, 0}, 0.5f, {1, 0}).empty());
  EXPECT_FALSE(physics.CircleCast({-5, 0}, 0.5f, {nan, 0}));
  EXPECT_FALSE(physics.BoxCast({-5, 0}, {nan, 1}, 0, {1, 0}));
  EXPECT_FALSE(physics.Raycast({-5, 0}, {1, 0}, nan));
  // Queries still work afterwards.
  EXPECT_TRUE(physics.CircleCast({-5, 0}, 0.5f, {1, 0}));
}

}  // namespace
}  // namespace qm
