// The scene loader: its flags, the hold at 0.9, the short game-time wait
// after clearing memory, and loads asked for while the game is paused.
#include "app/flow/scene_load_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game_state_manager.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

// Each test adds one loader at a time as a sub-state of the shared state machine, then steps the
// engine by hand and reads the loader's flags between frames. Nothing moves unless a test steps
// it, so the frame counts below are exact enough to assert on.
class SceneLoadStateTest : public ::testing::Test {
 protected:
  SceneLoadStateTest() {
    // Each scene creates a root object named after itself, so finding "ArenaRoot" proves that the
    // scene's setup ran, not merely that its name became active. The inner lambda copies `name`
    // because it runs after this loop has ended.
    for (const char* name : {"Lobby", "Arena"})
      engine.scenes().Register(name, [name](Engine& e, Scene&) { e.world().CreateObject(std::string(name) + "Root"); });
    engine.scenes().LoadScene("Lobby");
    hub.SubFSM->Update();  // settle the machine before the loader joins it
  }

  SceneLoadState& Add(ParamSet params) {
    SceneLoadState* loader = hub.AddSubState<SceneLoadState>(std::move(params));
    EXPECT_NE(loader, nullptr);
    return *loader;
  }
  // Frames stepped until `done` holds (at most `limit`); -1 when it never did.
  int StepUntil(const std::function<bool()>& done, int limit = 600) {
    // The step comes before the check, so a condition that already holds still costs one frame and
    // returns 1. Callers can therefore treat any result above 0 as success.
    for (int i = 1; i <= limit; ++i) {
      engine.Step();
      if (done()) return i;
    }
    return -1;
  }

  Engine engine;
  // Declared after `engine`, so the engine already exists when Instance() is called.
  GameStateManager& hub = GameStateManager::Instance();
};

TEST_F(SceneLoadStateTest, AnAsynchronousLoadHoldsAtNinetyPercentUntilTheOwnerLetsItActivate) {
  SceneLoadState& loader = Add(CreateEventParam(std::string("Arena")));
  EXPECT_EQ(loader.SceneName(), "Arena");
  EXPECT_TRUE(loader.IsAsyncLoad());
  EXPECT_EQ(loader.AsyncState(), nullptr) << "memory is cleared before the load starts";

  ASSERT_GT(StepUntil([&] { return loader.AsyncState() != nullptr; }), 0);
  loader.SetAfterLoading();  // before 0.9: no effect
  EXPECT_FALSE(loader.IsActiveScene());
  ASSERT_GT(StepUntil([&] { return loader.IsLoad(); }), 0);
  EXPECT_NEAR(loader.AsyncState()->progress(), 0.9f, 1e-6);

  engine.StepFrames(20);
  EXPECT_FALSE(loader.IsCompleted()) << "held for as long as the owner waits";
  EXPECT_FALSE(loader.IsActiveScene());
  EXPECT_EQ(engine.scenes().activeSceneName(), "Lobby");

  // The same call that was ignored earlier now takes effect. IsActiveScene turns true at once,
  // while completion and the scene change need further frames.
  loader.SetAfterLoading();
  EXPECT_TRUE(loader.IsActiveScene());
  EXPECT_FALSE(loader.IsCompleted());
  ASSERT_GT(StepUntil([&] { return loader.IsCompleted(); }), 0);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Arena");
  EXPECT_NE(engine.world().FindByName("ArenaRoot"), nullptr);
}

TEST_F(SceneLoadStateTest, ASynchronousLoadCompletesTheFrameTheClearingEnds) {
  // The second argument, false, selects the synchronous load; leaving it out gives the
  // asynchronous one.
  SceneLoadState& loader = Add(CreateEventParam(std::string("Arena"), false));
  EXPECT_FALSE(loader.IsAsyncLoad());
  double start = engine.time().time;
  ASSERT_GT(StepUntil([&] { return loader.IsCompleted(); }), 0);
  EXPECT_TRUE(loader.IsLoad());
  EXPECT_TRUE(loader.IsActiveScene()) << "without SetAfterLoading";
  EXPECT_EQ(loader.AsyncState(), nullptr);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Arena");
  // The unloading is done after one frame; the wait after it is then 0.1 s.
  EXPECT_GE(engine.time().time - start, 0.1 + 1.0 / 60 - 1e-6);
  // At 60 frames a second the wait takes six frames and the unloading one, about 0.117 s; the
  // upper bound leaves room for an eighth frame, about 0.133 s.
  EXPECT_LT(engine.time().time - start, 0.1 + 2.0 / 60 + 1e-6);
}

// The wait after clearing runs on game time: slow motion stretches it, and
// a pause (time scale 0) makes it count real time instead of hanging.
TEST_F(SceneLoadStateTest, TheWaitAfterClearingCountsGameTimeAndStillProceedsWhilePaused) {
  struct Case {
    float timeScale;
    int minFrames, maxFrames;
  };
  // At half speed a frame adds 1/120 s, so the 0.1 s wait takes 12 frames, plus one for unloading:
  // 13. The upper limits allow one extra frame for rounding.
  for (Case c : {Case{1, 7, 8}, Case{0.5f, 13, 14}, Case{0, 7, 8}}) {
    engine.time().timeScale = c.timeScale;
    SceneLoadState& loader = Add(CreateEventParam(std::string("Arena"), false));
    int frames = StepUntil([&] { return loader.IsCompleted(); });
    EXPECT_GE(frames, c.minFrames) << "time scale " << c.timeScale;
    EXPECT_LE(frames, c.maxFrames) << "time scale " << c.timeScale;
    hub.RemoveSubStateImmediately(&loader);
  }
}

TEST_F(SceneLoadStateTest, AnAsynchronousLoadStartedWhilePausedStillActivates) {
  engine.time().timeScale = 0;
  SceneLoadState& loader = Add(CreateEventParam(std::string("Arena")));
  ASSERT_GT(StepUntil([&] { return loader.IsLoad(); }), 0);
  loader.SetAfterLoading();
  ASSERT_GT(StepUntil([&] { return loader.IsCompleted(); }), 0);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Arena");
}

TEST_F(SceneLoadStateTest, RemovingAHeldLoaderStillLetsItsSceneActivate) {
  SceneLoadState& loader = Add(CreateEventParam(std::string("Arena")));
  ASSERT_GT(StepUntil([&] { return loader.IsLoad(); }), 0);
  // Removal clears the loader's flags and its hold on the load, but the load itself carries on and
  // activates without SetAfterLoading.
  hub.RemoveSubStateImmediately(&loader);
  EXPECT_FALSE(loader.IsLoad());
  EXPECT_FALSE(loader.IsCompleted());
  EXPECT_EQ(loader.AsyncState(), nullptr);
  engine.StepFrames(3);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Arena") << "no scene is left half loaded";
}

TEST_F(SceneLoadStateTest, ALoaderRemovedWhileClearingNeverStartsItsLoad) {
  SceneLoadState& loader = Add(CreateEventParam(std::string("Arena"), false));
  // Two frames end well inside the clearing wait, which needs at least seven. The 30 frames after
  // removal are ample for a surviving load to show itself.
  engine.StepFrames(2);
  hub.RemoveSubStateImmediately(&loader);
  engine.StepFrames(30);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Lobby");
  EXPECT_FALSE(loader.IsCompleted());
}

}  // namespace
}  // namespace qm
