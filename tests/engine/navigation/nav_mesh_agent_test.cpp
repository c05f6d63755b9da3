// The agent as a component: the service steps it with the engine's scaled
// time and the object follows it.
#include "engine/navigation/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/navigation/navigation_system.h"
#include "tests/engine/navigation/nav_test_scene.h"

namespace qm {
namespace {

using navtest::WallField;

// Runs agent components inside a real Engine whose navigation service holds the wall field. Each
// test spawns an object, gives its agent a goal or moves it, steps whole frames, then compares the
// object's transform with the agent's position. Positions are written as field x and y and pass
// through FieldToNav, which puts field y on the z axis. A field must be set before an agent can
// exist, so SetUp does that first.
class NavMeshAgentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(navigation.SetField(WallField()), ""); }

  // The position is set before the component is added, so the agent starts at the requested spot
  // rather than being moved there later.
  NavMeshAgent& Spawn(Vector2 at, NavAgentSettings settings = {}) {
    GameObject& obj = engine.world().CreateObject("NAVIGATION_AGENT");
    obj.transform().SetPosition(FieldToNav(at));
    return obj.AddComponent<NavMeshAgent>(settings);
  }

  Engine engine;
  // Must stay declared after engine, because members initialise in declaration order and this
  // reference is fetched from it.
  NavigationSystem& navigation = engine.Service<NavigationSystem>();
};

TEST_F(NavMeshAgentTest, ObjectWalksWithItsAgentOnScaledTime) {
  NavMeshAgent& walker = Spawn({-3, -3});
  ASSERT_NE(walker.agent(), nullptr);
  ASSERT_TRUE(walker.agent()->SetDestination(FieldToNav({3, -3})));
  engine.StepFrames(20);
  const Vector3 moving = walker.transform().position();
  EXPECT_GT(Vector3::Distance(moving, FieldToNav({-3, -3})), 0.3f);
  EXPECT_EQ(moving, walker.agent()->position());

  // Frames still run at zero scale, but no scaled time passes: the agent stands still and keeps
  // its path.
  engine.time().timeScale = 0;
  engine.StepFrames(30);
  EXPECT_EQ(walker.transform().position(), moving);
  EXPECT_TRUE(walker.agent()->hasPath());

  engine.time().timeScale = 1;
  // The way round is long: up to about (-1, 2.5), across to (1, 2.5) and down again, roughly 5.85
  // + 2 + 5.85 = 13.7 units against 6 straight.
  engine.StepFrames(60 * 6);
  EXPECT_FALSE(walker.agent()->hasPath());
  EXPECT_LT(Vector3::Distance(walker.transform().position(), FieldToNav({3, -3})), 0.05f);
}

TEST_F(NavMeshAgentTest, SwitchedOffTheAgentStopsAndWarpsAnywhere) {
  NavMeshAgent& unit = Spawn({-3, -3});
  ASSERT_TRUE(unit.agent()->SetDestination(FieldToNav({3, -3})));
  engine.StepFrames(10);
  unit.SetEnabled(false);
  EXPECT_FALSE(unit.agent()->enabled());
  EXPECT_EQ(unit.agent()->remainingDistance(), 0);
  const Vector3 stood = unit.transform().position();
  engine.StepFrames(10);
  EXPECT_EQ(unit.transform().position(), stood);

  // Flying over the wall: placed exactly, though there is no ground there.
  EXPECT_TRUE(unit.Warp(FieldToNav({0, 0})));
  EXPECT_EQ(unit.transform().position(), FieldToNav({0, 0}));
  // Switched on again it lands on the nearest ground beside the wall.
  unit.SetEnabled(true);
  EXPECT_TRUE(unit.agent()->isOnNavMesh());
  // The wall reaches x = 0.5 and clearance adds 0.5, so ground starts near |x| = 1; 0.9 leaves
  // some slack. Either side is equally near, hence the absolute value.
  EXPECT_GT(std::fabs(unit.transform().position().x), 0.9f);
  EXPECT_EQ(unit.transform().position(), unit.agent()->position());
}

TEST_F(NavMeshAgentTest, MovingTheObjectWarpsTheAgent) {
  NavMeshAgent& unit = Spawn({-3, -3});
  ASSERT_TRUE(unit.agent()->SetDestination(FieldToNav({3, -3})));
  engine.StepFrames(5);
  unit.transform().SetPosition(FieldToNav({-3, 3}));
  // The new position reaches the agent during a step, which also drops the old path.
  engine.Step();
  EXPECT_FALSE(unit.agent()->hasPath());
  EXPECT_LT(Vector3::Distance(unit.agent()->position(), FieldToNav({-3, 3})), 1e-3f);
  EXPECT_LT(Vector3::Distance(unit.transform().position(), FieldToNav({-3, 3})), 1e-3f);
}

TEST_F(NavMeshAgentTest, NewFieldRebindsAgentsWithTheirSettings) {
  NavMeshAgent& unit = Spawn({-3, -3});
  unit.agent()->SetSpeed(1.25f);
  unit.agent()->SetAreaMask(kNavMaskWalkable);
  ASSERT_EQ(navigation.SetField(navtest::OpenField()), "");
  ASSERT_NE(unit.agent(), nullptr);
  EXPECT_EQ(navigation.world()->agentCount(), 1);
  EXPECT_EQ(unit.agent()->speed(), 1.25f);
  EXPECT_EQ(unit.agent()->areaMask(), kNavMaskWalkable);
  // The open field has no wall: a straight walk through where it stood.
  ASSERT_TRUE(unit.agent()->SetDestination(FieldToNav({3, -3})));
  // From x = -3 to 3 is 6 units.
  EXPECT_NEAR(unit.agent()->remainingDistance(), 6.0f, 0.01f);
}

TEST(NavMeshAgentNoFieldTest, AgentAppearsWhenTheFieldIsSet) {
  Engine engine;
  GameObject& obj = engine.world().CreateObject("NAVIGATION_AGENT");
  obj.transform().SetPosition(FieldToNav({1, 1}));
  NavMeshAgent& unit = obj.AddComponent<NavMeshAgent>();
  EXPECT_EQ(unit.agent(), nullptr);
  EXPECT_FALSE(unit.Warp(FieldToNav({2, 2})));
  engine.StepFrames(3);
  ASSERT_EQ(engine.Service<NavigationSystem>().SetField(navtest::OpenField()), "");
  ASSERT_NE(unit.agent(), nullptr);
  EXPECT_TRUE(unit.agent()->isOnNavMesh());
  EXPECT_EQ(unit.transform().position(), FieldToNav({1, 1}));
  engine.world().DestroyImmediate(obj);
  EXPECT_EQ(engine.Service<NavigationSystem>().world()->agentCount(), 0);
}

}  // namespace
}  // namespace qm
