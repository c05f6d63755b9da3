// Scene loads: held activation at exactly 0.9, survivors kept, sync loads.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace qm {
namespace {

// Loads small registered scenes and watches which objects come and go. Every scene places one
// object carrying a component that counts starts and destructions in static counters, so a test
// can tell how many objects lived through a change of scene. The fixture resets the counters and
// registers the builders before each test; loading then runs a builder by its name. The
// asynchronous tests step frame by frame and read progress and completion from the returned
// operation.
struct Probe : Component {
  static inline int started = 0;
  static inline int destroyed = 0;
  void Start() override { ++started; }
  void OnDestroy() override { ++destroyed; }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counters are static and keep their values from one test to the next, so each test has to
    // start them at zero.
    Probe::started = Probe::destroyed = 0;
    engine.scenes().Register("GlobalScene", [](Engine& e, Scene&) {
      GameObject& manager = e.world().CreateObject("GameManager");
      manager.AddComponent<Probe>();
      // This mark is what lets the manager outlive the loads of the title and lobby scenes.
      e.scenes().DontDestroyOnLoad(manager);
    });
    engine.scenes().Register("TitleScene", [](Engine& e, Scene&) {
      e.world().CreateObject("TitleRoot").AddComponent<Probe>();
    });
    engine.scenes().Register("LobbyScene", [](Engine& e, Scene&) {
      e.world().CreateObject("LobbyRoot").AddComponent<Probe>();
    });
  }
  Engine engine;
};

TEST_F(SceneTest, HeldActivationStopsAtExactlyNinetyPercent) {
  ASSERT_TRUE(engine.scenes().LoadScene("GlobalScene"));
  ASSERT_TRUE(engine.scenes().LoadScene("TitleScene"));
  engine.Step();
  AsyncOperation* op = engine.scenes().LoadSceneAsync("LobbyScene");
  ASSERT_NE(op, nullptr);
  // The hold is set before the first frame, so the load has no chance to activate.
  op->allowSceneActivation = false;
  float last = 0;
  // Twenty frames are far more than the load needs, so progress has time to reach its ceiling; it
  // may stand still but never fall.
  for (int i = 0; i < 20; ++i) {
    engine.Step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(engine.world().FindByName("TitleRoot"), nullptr) << "nothing replaced while held";
  EXPECT_EQ(engine.scenes().activeSceneName(), "TitleScene");

  bool completed = false;
  op->completed = [&] { completed = true; };
  op->allowSceneActivation = true;
  // The switch and the end of the operation fall in different frames: after this step the new
  // scene stands but isDone is still false, and the next step completes it.
  engine.Step();  // activation: the old scene goes, the new one is built
  EXPECT_EQ(engine.world().FindByName("TitleRoot"), nullptr);
  EXPECT_NE(engine.world().FindByName("LobbyRoot"), nullptr);
  EXPECT_NE(engine.world().FindByName("GameManager"), nullptr) << "survivors stay";
  EXPECT_FALSE(op->isDone());
  engine.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(completed);
  EXPECT_EQ(engine.scenes().activeSceneName(), "LobbyScene");
  EXPECT_EQ(Probe::destroyed, 1);  // only the title's probe
  // The three starts are the manager, the title root and the lobby root. A manager rebuilt by a
  // load would make it four.
  EXPECT_EQ(Probe::started, 3);
}

TEST_F(SceneTest, SyncLoadReplacesWithinTheCallAndUnknownScenesAreRefused) {
  ASSERT_TRUE(engine.scenes().LoadScene("TitleScene"));
  EXPECT_NE(engine.world().FindByName("TitleRoot"), nullptr);
  Log::SetEcho(false);
  // A refused load must leave the current scene alone; the name checked below is still the
  // title's.
  EXPECT_FALSE(engine.scenes().LoadScene("NoSuchScene"));
  EXPECT_EQ(engine.scenes().LoadSceneAsync("NoSuchScene"), nullptr);
  Log::SetEcho(true);
  EXPECT_EQ(engine.scenes().activeSceneName(), "TitleScene");
  ASSERT_TRUE(engine.scenes().LoadScene("LobbyScene"));
  EXPECT_EQ(engine.world().FindByName("TitleRoot"), nullptr);
  EXPECT_NE(engine.world().FindByName("LobbyRoot"), nullptr);
  // The old root can no longer be found when LoadScene returns, while its destruction is counted
  // only after a full frame.
  engine.Step();
  EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(SceneTest, UnloadUnusedAssetsFinishesAfterAFrame) {
  int unloads = 0;
  engine.scenes().onUnloadUnusedAssets = [&] { ++unloads; };
  AsyncOperation* op = engine.scenes().UnloadUnusedAssets();
  // The operation is still open when the call returns, so a caller can wait for it like a scene
  // load.
  EXPECT_FALSE(op->isDone());
  engine.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(unloads, 1);
}

}  // namespace
}  // namespace qm
