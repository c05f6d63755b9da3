// Layers: masks follow an object's layer at run time, and the collision matrix.
#include "engine/core/log.h"
#include "tests/engine/physics/physics_scene.h"

namespace qm {
namespace {

using LayersTest = PhysicsScene;

constexpr int kMine = 8;
constexpr int kIgnoreRaycast = 2;

TEST_F(LayersTest, LayerChangeAtRunTimeMovesTheColliderBetweenMasks) {
  CircleCollider2D& unit = Circle("unit", {0, 0}, 0.5f, kMine);
  Box("wall", {3, 0}, {1, 4}, 9);
  ASSERT_EQ(NameOf(physics.OverlapCircle({0, 0}, 0.1f, 1 << kMine)), "unit");
  ASSERT_EQ(NameOf(physics.CircleCast({-3, 0}, 0.2f, {1, 0}, 10, 1 << kMine).collider), "unit");

  // A launched unit waits on the ignore-raycast layer: sweeps on its team's mask pass through it.
  unit.gameObject().SetLayer(kIgnoreRaycast);
  EXPECT_EQ(physics.OverlapCircle({0, 0}, 0.1f, 1 << kMine), nullptr);
  EXPECT_EQ(NameOf(physics.CircleCast({-3, 0}, 0.2f, {1, 0}, 10, (1 << kMine) | (1 << 9)).collider), "wall");
  EXPECT_EQ(NameOf(physics.OverlapCircle({0, 0}, 0.1f, 1 << kIgnoreRaycast)), "unit");

  // Back on its own layer, also after physics steps in between.
  engine.StepFrames(3);
  unit.gameObject().SetLayer(kMine);
  EXPECT_EQ(NameOf(physics.OverlapCircle({0, 0}, 0.1f, 1 << kMine)), "unit");
  // Layer 31 is a mask's sign bit.
  unit.gameObject().SetLayer(31);
  EXPECT_EQ(NameOf(physics.Raycast({-3, 0}, {1, 0}, 10, int32_t(1u << 31)).collider), "unit");
  EXPECT_EQ(physics.Raycast({-3, 0}, {1, 0}, 10, ~int32_t(1u << 31) & ~(1 << 9)).collider, nullptr);
}

TEST_F(LayersTest, CollisionMatrixIsSymmetricAndChecked) {
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 8));
  physics.IgnoreLayerCollision(8, 3);
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(3, 8));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(8, 3));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 8));
  physics.IgnoreLayerCollision(31, 31);
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(31, 31));
  physics.IgnoreLayerCollision(3, 8, false);
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 3));

  // Out of range: an error, and nothing changes.
  int errors = 0;
  int id = Log::AddCallback([&](std::string_view, std::string_view, LogKind kind) { errors += kind == LogKind::Error; });
  Log::SetEcho(false);
  physics.IgnoreLayerCollision(32, 1);
  physics.IgnoreLayerCollision(-1, 1);
  Log::SetEcho(true);
  Log::RemoveCallback(id);
  EXPECT_EQ(errors, 2);
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(32, 1));
  for (int layer = 0; layer < 31; ++layer) EXPECT_FALSE(physics.GetIgnoreLayerCollision(1, layer));
}

TEST_F(LayersTest, QueriesIgnoreTheMatrix) {
  physics.IgnoreLayerCollision(kMine, kMine);
  Circle("unit", {0, 0}, 0.5f, kMine);
  EXPECT_EQ(NameOf(physics.OverlapCircle({0, 0}, 0.1f, 1 << kMine)), "unit");
}

}  // namespace
}  // namespace qm
