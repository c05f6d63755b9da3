// The mesh built from a field description and the world's path queries.
#include "engine/navigation/nav_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/navigation/nav_test_scene.h"

namespace qm {
namespace {

using navtest::BuildWorld;
using navtest::OpenField;
using navtest::WallField;

TEST(NavFieldTest, BadFieldsAreRejectedWithWhatAndWhere) {
  struct Case {
    const char* name;
    std::function<void(NavField&)> spoil;
    const char* expected;  // part of the error text
  };
  const Case cases[] = {
      {"empty band", [](NavField& f) { f.band = {0, 0, 0, 4}; }, "band"},
      {"nan band", [](NavField& f) { f.band.width = NAN; }, "band"},
      {"two-point area", [](NavField& f) { f.AddArea(NavArea::Jump, {{0, 0}, {1, 0}}); }, "area 0: polygon needs"},
      {"concave area",
       [](NavField& f) {
         f.AddArea(NavArea::Ready, Rect{0, 0, 1, 1});
         f.AddArea(NavArea::Jump, {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}});
       },
       "area 1: polygon is not convex"},
      {"star area",
       [](NavField& f) {
         // Every turn goes the same way, but the outline winds twice.
         std::vector<Vector2> star;
         for (int i = 0; i < 5; ++i) {
           const float a = kDeg2Rad * (90.0f + 144.0f * float(i));
           star.push_back({2 * std::cos(a), 2 * std::sin(a)});
         }
         f.AddArea(NavArea::Jump, star);
       },
       "area 0: polygon crosses itself"},
      {"flat area", [](NavField& f) { f.AddArea(NavArea::Jump, {{0, 0}, {1, 1}, {2, 2}}); }, "area 0: polygon has no area"},
      {"unknown area id", [](NavField& f) { f.AddArea(static_cast<NavArea>(1), Rect{0, 0, 1, 1}); }, "area 0: unknown area id 1"},
      {"empty wall rect", [](NavField& f) { f.AddWall(Rect{0, 0, 1, 0}); }, "wall rect 0"},
      {"zero-length segment", [](NavField& f) { f.AddWall({1, 1}, {1, 1}, 0.2f); }, "wall segment 0: has no length"},
      {"flat segment", [](NavField& f) { f.AddWall({0, 0}, {1, 1}, 0); }, "wall segment 0: thickness"},
      {"walled over",
       [](NavField& f) { f.AddWall(Rect{-6, -6, 12, 12}); },
       "no walkable ground left"},
  };
  Log::SetEcho(false);
  for (const Case& c : cases) {
    NavField field = OpenField();
    c.spoil(field);
    NavWorld::BuildResult built = NavWorld::Build(field);
    EXPECT_FALSE(built.world) << c.name;
    EXPECT_NE(built.error.find(c.expected), std::string::npos) << c.name << ": " << built.error;
  }
  Log::SetEcho(true);
}

TEST(NavFieldTest, BadSettingsAreRejected) {
  Log::SetEcho(false);
  NavWorldSettings settings;
  settings.cellSize = 0;
  EXPECT_NE(NavWorld::Build(OpenField(), settings).error.find("cell size"), std::string::npos);
  settings = {};
  settings.maxAgents = 0;
  EXPECT_NE(NavWorld::Build(OpenField(), settings).error.find("maxAgents"), std::string::npos);
  settings = {};
  settings.cellSize = 0.0001f;
  EXPECT_NE(NavWorld::Build(OpenField(), settings).error.find("too large"), std::string::npos);
  Log::SetEcho(true);
}

// Which ground the mesh has where: areas keep their ids, later shapes win,
// walls and the clearance around them and along the edge are cut away.
TEST(NavWorldTest, MeshCarriesAreasWallsAndClearance) {
  NavField field = OpenField();
  field.AddArea(NavArea::Jump, Rect{1, -5, 2, 10});
  field.AddArea(NavArea::Ready, {{2, -1}, {4, -1}, {4, 1}, {2, 1}});  // over part of the Jump strip
  field.AddArea(NavArea::Ready, Rect{-5, 5, 10, 2});                  // ground beyond the band
  field.AddWall(Rect{-3, -3, 1, 1});
  field.AddWall({-4, 3}, {-1, 3}, 0.2f);
  auto world = BuildWorld(field);
  ASSERT_TRUE(world);

  struct Probe {
    Vector2 at;
    bool onMesh;
    NavArea area;
  };
  const Probe probes[] = {
      {{-1, 0}, true, NavArea::Walkable},
      {{1.8f, -3}, true, NavArea::Jump},
      {{2.8f, 0}, true, NavArea::Ready},
      {{3.5f, 0}, true, NavArea::Ready},
      {{0, 6}, true, NavArea::Ready},
  };
  for (const Probe& p : probes) {
    NavSample hit;
    ASSERT_TRUE(world->SamplePosition(FieldToNav(p.at), kNavMaskAll, &hit)) << p.at.x << "," << p.at.y;
    EXPECT_EQ(hit.area, p.area) << p.at.x << "," << p.at.y;
    EXPECT_NEAR(hit.position.x, p.at.x, 1e-3f);
    EXPECT_NEAR(hit.position.z, p.at.y, 1e-3f);
    EXPECT_EQ(hit.position.y, 0);
  }
  // Inside a wall and inside its clearance the nearest ground is pushed out.
  for (Vector2 blocked : {Vector2{-2.5f, -2.5f}, Vector2{-2.5f, -1.8f}, Vector2{-2.5f, 3}, Vector2{-4.8f, 0}}) {
    NavSample hit;
    ASSERT_TRUE(world->SamplePosition(FieldToNav(blocked), kNavMaskAll, &hit));
    EXPECT_GT(Vector2::Distance(NavToField(hit.position), blocked), 0.1f) << blocked.x << "," << blocked.y;
  }
  // A mask without Jump finds the ground beside the Jump strip, not in it.
  NavSample hit;
  EXPECT_TRUE(world->SamplePosition(FieldToNav({1.6f, -3}), kNavMaskWalkable, &hit));
  EXPECT_EQ(hit.area, NavArea::Walkable);
  EXPECT_NEAR(hit.position.x, 1.0f, 0.06f);
  EXPECT_FALSE(world->SamplePosition(FieldToNav({1.6f, -3}), kNavMaskNone, &hit));
  // Far away from any ground.
  EXPECT_FALSE(world->SamplePosition(FieldToNav({20, 20}), kNavMaskAll, &hit));
}

TEST(NavWorldTest, PathGoesOverTheWallAndKeepsClearOfIt) {
  auto world = BuildWorld(WallField());
  NavPath path;
  ASSERT_TRUE(world->CalculatePath(FieldToNav({-3, -3}), FieldToNav({3, -3}), kNavMaskAll, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -3, 1e-3f);
  EXPECT_NEAR(path.corners.back().x, 3, 1e-3f);
  EXPECT_NEAR(path.corners.back().z, -3, 1e-3f);
  float highest = -10;
  for (Vector3 c : path.corners) {
    highest = std::max(highest, c.z);
    // The wall is x -0.5..0.5 up to y 2; the clearance keeps 0.5 more.
    EXPECT_FALSE(c.x > -0.95f && c.x < 0.95f && c.z < 2.45f) << c.x << "," << c.z;
  }
  EXPECT_GT(highest, 2.45f);
}

TEST(NavWorldTest, PathStatusFollowsTheAreaMask) {
  // A Jump strip cuts the band in two.
  NavField field = OpenField();
  field.AddArea(NavArea::Jump, Rect{-1, -5, 2, 10});
  auto world = BuildWorld(field);
  const Vector3 from = FieldToNav({-3, 0}), to = FieldToNav({3, 0});

  NavPath path;
  ASSERT_TRUE(world->CalculatePath(from, to, kNavMaskWalkable | kNavMaskJump, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_NEAR(path.corners.back().x, 3, 1e-3f);

  // Walkable only: the goal side is unreachable, the path stops at the strip.
  ASSERT_TRUE(world->CalculatePath(from, to, kNavMaskWalkable, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  EXPECT_LT(path.corners.back().x, -0.9f);

  // A goal far from any ground, or a start off the mesh, gives no path and
  // leaves the previous one untouched.
  const NavPath before = path;
  EXPECT_FALSE(world->CalculatePath(from, FieldToNav({30, 0}), kNavMaskAll, path));
  EXPECT_FALSE(world->CalculatePath(FieldToNav({30, 0}), to, kNavMaskAll, path));
  EXPECT_EQ(path.corners.size(), before.corners.size());
  EXPECT_EQ(path.status, before.status);
}

}  // namespace
}  // namespace qm
