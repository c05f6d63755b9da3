// Nearest and farthest search, curves, angles, rotations, spawn arcs and the
// vector extensions.
#include "foundation/util_geometry.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace qm {

// util_core_test.cpp holds the same inline function in the same namespace, so a change here has to
// be made there too.
inline EngineConfig SeededConfig(uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  return config;
}
namespace {

// Carries no data; it gives the searches a component type to look for.
struct Unit : Component {};

class GeometryTest : public ::testing::Test {
 protected:
  Unit* Make(Vector3 at) {
    GameObject& o = engine.world().CreateObject("u");
    o.transform().SetPosition(at);
    return &o.AddComponent<Unit>();
  }
  // The fixed seed makes the random spawn position the same on each run.
  Engine engine{SeededConfig(3)};
};

// Sines and cosines rarely land on exact values, so vectors are compared within a small tolerance.
void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(GeometryTest, NearestAndFarthestSearch) {
  Transform& castle = engine.world().CreateObject("castle").transform();
  Unit* left = Make({-2, 5, 0});
  Unit* right = Make({2, 5, 0});
  Unit* far = Make({0, 9, 0});
  std::vector<Unit*> units{left, right, far};
  EXPECT_EQ(Util::GetNearY<Unit>(&castle, std::vector<Unit*>{left, right}), left) << "a tie keeps the first";
  EXPECT_EQ(Util::GetNearY<Unit>(&castle, std::vector<Unit*>{}), nullptr);
  // The castle stands at the origin, so far is 9 away and the other two about 5.4.
  EXPECT_EQ(Util::GetFar<Unit>(&castle, units), far);
  // Compares x distance alone: far has x = 0 and wins here although it is the farthest overall.
  EXPECT_EQ(Util::GetNearX<Unit>(&castle, units), far);
  // The filter removes left before the comparison, which breaks its tie with right.
  EXPECT_EQ(Util::GetNear<Unit>(&castle, units, [&](Unit* u) { return u != left; }), right);
  EXPECT_EQ(Util::GetNear<Unit>(nullptr, units), nullptr);
  // Every candidate level with the castle in x: a farthest search picks none.
  Unit* above = Make({0, 3, 0});
  // Both x distances are 0, and a farthest search accepts a candidate only above its starting 0.
  // Callers must expect null even from a filled list.
  EXPECT_EQ(Util::GetFarX<Unit>(&castle, std::vector<Unit*>{far, above}), nullptr);
  EXPECT_EQ(Util::GetFarY<Unit>(&castle, std::vector<Unit*>{far, above}), far);
}

TEST_F(GeometryTest, CurvesDistancesAndRotations) {
  Vector3 s{0, 0, 0}, c{2, 4, 0}, a{4, 0, 0};
  ExpectNear(Util::GetBezier(s, c, a, 0), s);
  ExpectNear(Util::GetBezier(s, c, a, 1), a);
  // At the midpoint start and end weigh a quarter each and the control point a half, which gives
  // (2, 2, 0).
  ExpectNear(Util::GetBezier(s, c, a, 0.5f), s * 0.25f + c * 0.5f + a * 0.25f);
  // Depth is ignored: 3 x 3 + 4 x 4 = 25, although z differs by 10.
  EXPECT_FLOAT_EQ(Util::DistanceSqr({0, 0, 5}, {3, 4, -5}), 25);
  ExpectNear(Util::RotateZ({1, 0, 0}, 90), {0, 1, 0});
  // Turning about y carries +x to -z, unlike the z turn above, which carries +x to +y.
  ExpectNear(Util::RotateY({1, 0, 0}, 90), {0, 0, -1});
  ExpectNear(Util::RotateX({0, 1, 0}, 90), {0, 0, 1});
  ExpectNear(Util::GetAddVector({1, 1, 1}, 1, 2, 3), {2, 3, 4});
}

TEST_F(GeometryTest, AnglesOnTheFullCircle) {
  struct Case {
    Vector3 forward, direction;
    // Degrees grow counter-clockwise from forward: with forward up, left is 90 and right is 270. A
    // zero forward vector has no direction and gives 0.
    float want;
  } cases[] = {
      {{0, 1, 0}, {1, 0, 0}, 270}, {{0, 1, 0}, {-1, 0, 0}, 90}, {{0, 1, 0}, {0, 1, 0}, 0},
      {{0, 1, 0}, {0, -1, 0}, 180}, {{0, 0, 0}, {1, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Util::Vector3AngleWith360(c.forward, c.direction), c.want, 1e-3f);
  EXPECT_TRUE(Util::IsFront({0, 1, 0}, {-1, 1, 0}));
  EXPECT_FALSE(Util::IsFront({0, 1, 0}, {1, 1, 0})) << "300 degrees is not in front";
  // Gives the side as a sign: going from +x to +y is a positive turn about +z. Parallel vectors
  // give 0 whatever their length.
  EXPECT_EQ(Util::AngleDir({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1);
  EXPECT_EQ(Util::AngleDir({1, 0, 0}, {2, 0, 0}, {0, 0, 1}), 0);
}

TEST_F(GeometryTest, OffsetsInTheObjectsOwnFrame) {
  Transform& t = engine.world().CreateObject("o").transform();
  t.SetEulerAngles({0, 0, 90});
  // The object is turned 90 degrees about z, so its own +x points along the world's +y.
  ExpectNear(Util::GetOffset(t, {1, 0, 0}), {0, 1, 0});
  ExpectNear(Util::GetScreenOffset(t, {1, 2, 3}), {1, 2, 3});  // no camera: the plain offset
}

TEST_F(GeometryTest, SpawnArcs) {
  Transform& hero = engine.world().CreateObject("hero").transform();
  // The callback answers whether a direction is blocked, so false leaves it free for spawning.
  auto nothing = [](Vector3, Vector3, float, int) { return false; };
  auto everything = [](Vector3, Vector3, float, int) { return true; };
  // With nothing in the way the circle is one arc from degree 1 to 360.
  EXPECT_EQ(Util::GetPossibleMobSpawnDegree(&hero, 5, -1, nothing), (std::vector<Vector2>{{1, 360}}));
  EXPECT_TRUE(Util::GetPossibleMobSpawnDegree(&hero, 5, -1, everything).empty());
  EXPECT_TRUE(Util::GetPossibleMobSpawnDegree(nullptr, 5, -1, nothing).empty());
  // Blocked towards +x only (degrees 80 to 100 from the hero's facing).
  auto wallAtX = [](Vector3, Vector3 d, float, int) { return d.x > 0.95f; };
  auto arcs = Util::GetPossibleMobSpawnDegree(&hero, 5, -1, wallAtX);
  // The blocked stretch cuts the circle in two, while the outer ends stay at 1 and 360.
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[0].x, 1);
  EXPECT_EQ(arcs[1].y, 360);
  Vector3 spot = Util::GetRandomSpawnPosition(&hero, 500, -1, nothing);
  EXPECT_NEAR(spot.Magnitude(), 5, 1e-4f) << "radius x 0.01 away";
  // No direction is free, so the result is the zero vector, which is also where the hero stands
  // here.
  ExpectNear(Util::GetRandomSpawnPosition(&hero, 500, -1, everything), {});
}

TEST(VectorExtensionsTest, ComponentEditsAndRadius) {
  // z is dropped before the length is taken, so this vector has none and stays zero instead of
  // dividing by zero.
  EXPECT_EQ(Vector3Extensions::NormalizeXY({0, 0, 7}), Vector3());
  ExpectNear(Vector3Extensions::NormalizeXY({3, 4, 9}), {0.6f, 0.8f, 0});
  EXPECT_EQ(Vector3Extensions::ToXZ({1, 2, 3}), (Vector3{1, 0, 3}));
  EXPECT_EQ(Vector2Extensions::SetY({1, 2}, 5), (Vector2{1, 5}));
  EXPECT_EQ(Vector3Extensions::AddZ({1, 2, 3}, 1), (Vector3{1, 2, 4}));
  EXPECT_FLOAT_EQ(Vector3Extensions::Radius(nullptr), 0);
  Collider2DShape circle{.isCircle = true, .radius = 0.5f, .boundsExtents = {}, .lossyScale = {2, 2, 1}};
  // A circle's radius is multiplied by the object's scale: 0.5 x 2 = 1.
  EXPECT_FLOAT_EQ(Vector3Extensions::Radius(&circle), 1);
  Collider2DShape box{.isCircle = false, .radius = 0, .boundsExtents = {3, 1, 4}, .lossyScale = {2, 2, 1}};
  // Other shapes use their largest half extent, here 4 along z, and the scale is not applied
  // again.
  EXPECT_FLOAT_EQ(Vector3Extensions::Radius(&box), 4);
  SerializeVector2 saved(Vector3{1, 2, 3});
  // The saved form keeps x and y, so z comes back as 0.
  EXPECT_EQ(Vector3(saved), (Vector3{1, 2, 0}));
}

}  // namespace
}  // namespace qm
