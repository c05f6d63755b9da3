// The 2D navigation agent over the battle's mesh: the plane mapping,
// settings, warps while switched off, the first destination, and the
// snap-back of an agent that drifted from its object.
#include "battle/units/nav_agent_2d.h"

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/physics/collider_2d.h"

namespace qm::testing {
namespace {

class NavAgent2DTest : public BattleTest {
 protected:
  // Builds a walker with nothing but the agent and, if asked, a circle collider. The fields are
  // written before OnEnter, which is called by hand, so that the agent starts with these settings.
  // The object's position is also set first, because the agent is placed from it.
  NavAgent2D& Bare(Vector2 at, bool collider) {
    GameObject& obj = engine.world().CreateObject("Walker");
    obj.transform().SetPosition({at.x, at.y, 0});
    if (collider) obj.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    NavAgent2D& agent = obj.AddComponent<NavAgent2D>();
    agent._quality = 2;
    agent._areaMask = 13;
    agent.OnEnter();
    return agent;
  }
};

// Field (1.5, -2) becomes mesh (1.5, 0, -2): the mesh lies flat, so the field's y travels as z.
// truePosition maps it back, which is why its y reads -2.
TEST_F(NavAgent2DTest, APointOfTheFieldIsTheMeshPointWithItsYAsZ) {
  NavAgent2D& agent = Bare({1.5f, -2}, false);
  ASSERT_NE(agent.agent(), nullptr);
  Vector3 p = agent.agent()->position();
  EXPECT_NEAR(p.x, 1.5f, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_NEAR(p.z, -2, 1e-4);
  EXPECT_NEAR(agent.truePosition().y, -2, 1e-4);
}

TEST_F(NavAgent2DTest, TheFirstDestinationMovesTheUnitFromWhereItStandsNotFromTheOrigin) {
  UnitCharacter* knight = Character("Card_70001", {1, -3});
  NavAgent2D& agent = *knight->AIPath();
  agent.SetDestination({1, 2});
  // Checked before any time passes, so a jump caused by SetDestination itself would show here.
  EXPECT_NEAR(knight->position().x, 1, 1e-3);
  EXPECT_NEAR(knight->position().y, -3, 1e-3) << "no jump to (0, 0)";
  EXPECT_EQ(agent.obstacleAvoidanceType(), 2);
  Run(1);
  // After one run the unit must be strictly between its start at y -3 and its goal at y 2, still
  // near x 1. The bounds are loose so that the test does not depend on the exact speed.
  EXPECT_NEAR(knight->position().x, 1, 0.2);
  EXPECT_GT(knight->position().y, -3);
  EXPECT_LT(knight->position().y, 2);
  agent.SetObstacleAvoidanceType(3);
  agent.SetDestinationValue({0, 0});
  EXPECT_EQ(agent.obstacleAvoidanceType(), 3) << "setting the destination itself keeps the type";
}

TEST_F(NavAgent2DTest, WhileSwitchedOffAWarpPlacesTheUnitExactlyEvenOffTheMesh) {
  UnitCharacter* knight = Character("Card_70001", {0, 0});
  NavAgent2D& agent = *knight->AIPath();
  agent.SetObstacleAvoidanceType(0);
  EXPECT_FALSE(agent.agent()->enabled());
  // The exact comparisons below would fail if the warp were pulled to the nearest mesh point. Both
  // the unit and its transform must report the new place.
  knight->SetPosition({3.9f, 7.5f, 0});
  EXPECT_FLOAT_EQ(knight->position().x, 3.9f);
  EXPECT_FLOAT_EQ(knight->position().y, 7.5f);
  EXPECT_FLOAT_EQ(knight->transform().position().y, 7.5f);
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
  // A type other than 0 switches the agent on again, just as 0 switched it off above.
  agent.SetObstacleAvoidanceType(2);
  EXPECT_TRUE(agent.agent()->enabled());
}

TEST_F(NavAgent2DTest, SettingTheVelocityFirstWarpsTheAgentWhereItStands) {
  NavAgent2D& agent = Bare({0, 0}, true);
  agent.SetDestination({0, 4});
  Run(0.5f);
  // Without a path at this point, the check that the warp dropped it would prove nothing.
  ASSERT_TRUE(agent.hasPath());
  agent.SetVelocity({1, 0});
  EXPECT_FALSE(agent.hasPath()) << "the warp dropped the path";
  // The velocity survives, so it has to be applied after the warp and not before it.
  EXPECT_NEAR(agent.velocity().x, 1, 1e-4);
}

TEST_F(NavAgent2DTest, AnAgentTooFarFromItsObjectComesBackUnderItOnlyWithACollider) {
  struct Case {
    bool collider;
    float moved;
    bool snapsBack;
  };
  // With a collider the limit lies between 0.8 and 1.5: at 1.5 the agent moves to the object, at
  // 0.8 the object returns to the agent. Without a collider even 2.5 brings the object back to the
  // agent.
  for (const Case& c : {Case{true, 1.5f, true}, Case{true, 0.8f, false}, Case{false, 1.5f, false},
                        Case{false, 2.5f, false}}) {
    NavAgent2D& agent = Bare({0, 0}, c.collider);
    agent.transform().SetPosition({c.moved, 0, 0});
    Frames(1);
    float x = agent.transform().position().x;
    if (c.snapsBack) {
      EXPECT_NEAR(NavToField(agent.agent()->position()).x, c.moved, 0.05) << c.moved;
    }
    else EXPECT_NEAR(x, 0, 0.05) << "the object follows its agent " << c.collider << " " << c.moved;
    // The cases share one starting point, so the finished walker is switched off before the next
    // one is placed there.
    agent.gameObject().SetActive(false);
  }
}

// A standing unit's object is moved by someone else, directly or through
// its parent, after its agent had settled under it: the next step puts it
// back on the agent.
TEST_F(NavAgent2DTest, AnObjectMovedOffItsStandingAgentIsPutBackOnIt) {
  GameObject& holder = engine.world().CreateObject("Holder");
  NavAgent2D& agent = Bare({1, 1}, false);
  agent.transform().SetParent(&holder.transform());
  Frames(2);
  // Taken after two frames, once the agent has settled, and used as the fixed reference for the
  // moves below.
  const Vector2 standing = NavToField(agent.agent()->position());
  // Compares exactly, not within a tolerance: the object must take over the agent's position, so
  // even a small leftover offset counts as a failure.
  auto onAgent = [&](const char* what) {
    Frames(1);
    EXPECT_EQ(agent.transform().position().x, standing.x) << what;
    EXPECT_EQ(agent.transform().position().y, standing.y) << what;
  };
  agent.transform().SetPosition({standing.x + 0.3f, standing.y, 0});
  onAgent("the object itself moved");
  // Moving the parent carries the child along without touching the child's own local position. The
  // agent must therefore compare world positions to notice it.
  holder.transform().SetPosition({0.25f, -0.5f, 0});
  onAgent("its parent moved");
  // Idle frames must not make the position creep.
  Frames(3);
  onAgent("nothing moved");
}

// OnExit drops the inner agent, so getters need an answer without it and setters must leave the
// stored fields alone: the radius stays 0.5 and the priority 50 despite the calls.
TEST_F(NavAgent2DTest, AfterTheExitTheAgentReadsTheOriginAndIgnoresItsSetters) {
  NavAgent2D& agent = Bare({2, 2}, false);
  agent.OnExit();
  EXPECT_EQ(agent.agent(), nullptr);
  EXPECT_EQ(agent.truePosition().x, 0);
  EXPECT_EQ(agent.destination().y, 0);
  agent.SetRadius(3);
  agent.SetAvoidancePriority(7);
  agent.SetDestination({1, 1});
  EXPECT_FLOAT_EQ(agent._radius, 0.5f);
  EXPECT_EQ(agent._priority, 50);
  EXPECT_EQ(agent.obstacleAvoidanceType(), 0);
}

}  // namespace
}  // namespace qm::testing
