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

namespace qm {
namespace {

class TestScriptsTest : public ::testing::Test {
 protected:
  TestScriptsTest() {
    Resources& resources = InstallResources(engine);
    RegisterDevtoolsComponents(engine.Service<ComponentRegistry>());
    EXPECT_TRUE(resources.BuildSceneFile(std::string(kDevToolsTestSceneName), false));
  }
  template <class T>
  T* Find() {
    return engine.world().FindObjectOfType<T>();
  }
  Engine engine;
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

}  // namespace
}  // namespace qm
