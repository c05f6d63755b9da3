// The movement and input probes of the test scenes, loaded from the test
// build's own scene: the up-and-down mover turns every 1.5 s, the follower
// stands at the pointer, the behaviour probe latches a held button.
#include <gtest/gtest.h>

#include "devtools/devtools_components.h"
#include "devtools/test_scripts.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_world.h"
#include "engine/navigation/navigation_system.h"
#include "engine/render/camera.h"
#include "battle/units/battle_navigation.h"
#include "battle/units/nav_agent_2d.h"

namespace qm {
namespace {

class TestScriptsTest : public ::testing::Test {
 protected:
  TestScriptsTest() {
    Resources& resources = InstallResources(engine);
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterDevtoolsComponents(registry);
    // The agents the movers drive, as the battle and the engine register them.
    registry.Register<NavAgent2D>("NavAgent2D");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    // An open ground for both kinds of agent, and a camera over (1, 2).
    NavField field;
    field.band = {-5, -5, 10, 10};
    EXPECT_EQ(engine.Service<NavigationSystem>().SetField(field), "");
    EXPECT_EQ(BattleNavigation::Get().SetField(field), "");
    GameObject& eye = engine.world().CreateObject("Main Camera");
    eye.transform().SetPosition({1, 2, -10});
    camera = &eye.AddComponent<Camera>();
    EXPECT_TRUE(resources.BuildSceneFile(std::string(kDevToolsTestSceneName), false));
  }
  // The middle of the screen, where the camera looks.
  Vector2 ScreenMiddle() const { return {float(engine.screenWidth()) / 2, float(engine.screenHeight()) / 2}; }
  template <class T>
  T* Find() {
    return engine.world().FindObjectOfType<T>();
  }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(TestScriptsTest, TheMoverTurnsEveryIntervalFirstAfterOne) {
  MoveUpDown* mover = Find<MoveUpDown>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->interval, 1.5f);
  const float start = mover->transform().position().y;
  engine.StepFrames(89);  // just under 1.5 s: still going up
  EXPECT_FLOAT_EQ(mover->velocity.y, 1);
  engine.StepFrames(2);
  EXPECT_FLOAT_EQ(mover->velocity.y, -1);
  EXPECT_NEAR(mover->transform().position().y - start, 1.5f - 1.0f / 60, 0.05f);
  engine.StepFrames(90);
  EXPECT_FLOAT_EQ(mover->velocity.y, 1);
  EXPECT_NEAR(mover->transform().position().y, start, 0.05f);
}

TEST_F(TestScriptsTest, TheFollowerAndTheProbeAnswerThePointer) {
  FollowMouse* follower = Find<FollowMouse>();
  TestBehavieor* probe = Find<TestBehavieor>();
  PatrolWaypoint* waypoint = Find<PatrolWaypoint>();
  ASSERT_TRUE(follower && probe && waypoint);
  EXPECT_FLOAT_EQ(waypoint->StopDuration, 3);
  InputState& input = engine.Service<InputState>();
  engine.Step();
  EXPECT_FALSE(probe->isTrue);
  input.QueuePointer(PointerAction::Press, 120, 340);
  engine.Step();
  EXPECT_FLOAT_EQ(follower->transform().position().x, 120);
  EXPECT_FLOAT_EQ(follower->transform().position().y, 340);
  EXPECT_TRUE(probe->isTrue);
  input.QueuePointer(PointerAction::Release, 200, 100);
  engine.StepFrames(3);
  EXPECT_TRUE(probe->isTrue);  // nothing sets it back
  EXPECT_FLOAT_EQ(follower->transform().position().x, 200);
}

TEST_F(TestScriptsTest, TheMoverWarpsItsAgentToThePointerAndTheEKeyStopsIt) {
  Move* mover = Find<Move>();
  ASSERT_NE(mover, nullptr);
  NavAgent2D* agent = mover->gameObject().GetComponent<NavAgent2D>();
  ASSERT_NE(agent, nullptr);
  agent->OnEnter();
  ASSERT_NE(agent->agent(), nullptr);
  InputState& input = engine.Service<InputState>();
  engine.Step();
  EXPECT_TRUE(mover->path.corners.empty()) << "nothing moves it until the pointer is held";
  input.QueuePointer(PointerAction::Press, ScreenMiddle().x, ScreenMiddle().y);
  engine.Step();
  EXPECT_NEAR(agent->truePosition().x, 1, 0.05f);
  EXPECT_NEAR(agent->truePosition().y, 2, 0.05f);
  EXPECT_FALSE(mover->path.corners.empty());
  input.QueuePointer(PointerAction::Release, ScreenMiddle().x, ScreenMiddle().y);
  input.QueueKey(Key::E, true);
  engine.Step();
  EXPECT_NEAR(agent->velocity().y, -1, 0.05f);
}

TEST_F(TestScriptsTest, TheClickWalkerHeadsWhereThePointersRayMeetsTheGround) {
  ClickToMoveTest* walker = Find<ClickToMoveTest>();
  ASSERT_NE(walker, nullptr);
  NavMeshAgent* agent = walker->gameObject().GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent && agent->agent());
  InputState& input = engine.Service<InputState>();
  input.QueuePointer(PointerAction::Press, ScreenMiddle().x, ScreenMiddle().y);
  engine.Step();
  const Vector3 goal = agent->agent()->destination();
  EXPECT_NEAR(goal.x, 1, 0.05f);
  EXPECT_NEAR(goal.z, 2, 0.05f);
  // A camera looking along the ground never meets it: the origin.
  camera->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(ClickToMoveTest::GroundPoint(ScreenMiddle()), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace qm
