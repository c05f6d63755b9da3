// Hook order of components, including objects made and destroyed mid-pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace qm {
namespace {

// The hooks write through this pointer without a null check, so a component must not run one
// outside a test. Each test keeps its engine as a local, which is destroyed before TearDown clears
// the pointer.
std::vector<std::string>* gLog = nullptr;

// Overrides all eight hooks and logs each as "id.Hook", so one list shows the order across several
// components as well as within one.
class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  // Called after "Update" has been logged, so whatever it sets off appears behind that entry.
  std::function<void(Recorder&)> onUpdate;

 protected:
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override {
    Add("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Add("LateUpdate"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* hook) { gLog->push_back(id_ + "." + hook); }
  std::string id_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  // Empties the log as it returns it, so each expectation sees only the hooks since the previous
  // call. Tests also call it just to drop entries they do not care about.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
};

TEST_F(LifecycleTest, FirstFramesRunHooksInOrder) {
  Engine engine;
  engine.time().fixedDeltaTime = 1.0 / 60.0;  // one physics step per frame
  GameObject& obj = engine.world().CreateObject("a");
  obj.AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  // Start is held back from AddComponent to the first step, where it precedes even the physics
  // step.
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  engine.world().Destroy(obj);
  EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
  // Destroy only marks the object: its handle still resolves until the next step has finished.
  EXPECT_NE(engine.world().Resolve(obj.handle()), nullptr);
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"})) << "a doomed object takes no more updates";
}

// Classes that override some per-frame hooks only, one through its base.
class LateOnly : public Component {
 protected:
  void LateUpdate() override { gLog->push_back("late.LateUpdate"); }
};
// Update is its own override and LateUpdate is inherited, so both must be found however deep in
// the class chain they are. Both entries carry the prefix "late".
class UpdateOverLate : public LateOnly {
 protected:
  void Update() override { gLog->push_back("late.Update"); }
};

TEST_F(LifecycleTest, HooksAClassOverridesRunEveryFrameBesideOnesItLeavesEmpty) {
  Engine engine;
  engine.time().fixedDeltaTime = 1.0 / 60.0;
  GameObject& obj = engine.world().CreateObject("a");
  obj.AddComponent<UpdateOverLate>();
  obj.AddComponent<Recorder>("a");
  Take();
  for (int frame = 0; frame < 3; ++frame) {
    engine.Step();
    // The late component was added first, so it leads the Update and LateUpdate passes. It has no
    // FixedUpdate entry because it leaves that hook empty.
    std::vector<std::string> want = {"a.FixedUpdate", "late.Update", "a.Update", "late.LateUpdate", "a.LateUpdate"};
    if (frame == 0) want.insert(want.begin(), "a.Start");
    EXPECT_EQ(Take(), want) << "frame " << frame;
  }
  // A component added later, after the skipped hooks were learnt, runs too.
  obj.AddComponent<UpdateOverLate>();
  // By now three frames have run with this class's empty hooks. The new instance must still get
  // its Update and LateUpdate, and comes last in both passes.
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "late.Update", "a.Update", "late.Update",
                                              "late.LateUpdate", "a.LateUpdate", "late.LateUpdate"}));
}

// Each pass walks only the components with work in it; components leave and
// join those walks as they are learnt idle, destroyed or added, and the rest
// keep their creation order in every pass.
TEST_F(LifecycleTest, PassesKeepCreationOrderAsComponentsComeAndGo) {
  Engine engine;
  engine.time().fixedDeltaTime = 1.0 / 60.0;
  World& world = engine.world();
  std::vector<GameObject*> objects;
  std::vector<Component*> late;
  for (const char* id : {"a", "b", "c", "d"}) {
    GameObject& obj = world.CreateObject(id);
    // On each object the late-only component is created before the recorder, so "late.LateUpdate"
    // comes directly before that object's own entry.
    late.push_back(&obj.AddComponent<LateOnly>());
    obj.AddComponent<Recorder>(id);
    objects.push_back(&obj);
  }
  engine.Step();
  Take();
  world.Destroy(*late[1]);  // a late-only component, out of the passes it leaves empty; goes at the frame's end
  world.Destroy(*objects[2]);  // a doomed object takes no more updates
  engine.Step();
  // The two pending destructions differ. The component marked on b still gets its LateUpdate in
  // this frame, so three late entries remain, for a, b and d. The object c drops out of the passes
  // at once and only logs its disable and destroy at the end.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "d.FixedUpdate", "a.Update",
                                              "b.Update", "d.Update", "late.LateUpdate", "a.LateUpdate",
                                              "late.LateUpdate", "b.LateUpdate", "late.LateUpdate", "d.LateUpdate",
                                              "c.OnDisable", "c.OnDestroy"}));
  // The new recorder sits on the first object but runs after d in each pass: order follows the
  // creation of components, not the objects they belong to.
  objects[0]->AddComponent<Recorder>("e");
  Take();
  engine.Step();
  // The late entry before b is now gone, since its component was removed at the end of the
  // previous frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"e.Start", "a.FixedUpdate", "b.FixedUpdate", "d.FixedUpdate",
                                              "e.FixedUpdate", "a.Update", "b.Update", "d.Update", "e.Update",
                                              "late.LateUpdate", "a.LateUpdate", "b.LateUpdate", "late.LateUpdate",
                                              "d.LateUpdate", "e.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsMadeAndDestroyedDuringUpdateAreSafe) {
  Engine engine;
  engine.time().fixedDeltaTime = 0;  // no physics steps in this test
  World& world = engine.world();
  GameObject& spawner = world.CreateObject("spawner");
  GameObject& victim = world.CreateObject("victim");
  auto& s = spawner.AddComponent<Recorder>("s");
  victim.AddComponent<Recorder>("v");
  // The callback outlives the victim, so it goes through a handle, which resolves to null once the
  // object is gone, instead of a reference that would dangle.
  ObjectHandle victimHandle = victim.handle();
  int frame = 0;
  s.onUpdate = [&](Recorder&) {
    // The lambda reads `frame` by reference, so the test chooses the step that acts: 0 lets the
    // starts pass, 1 makes the child and dooms the victim, 2 does nothing.
    if (frame != 1) return;
    GameObject& child = world.CreateObject("child");
    child.AddComponent<Recorder>("c");
    if (GameObject* v = world.Resolve(victimHandle)) world.Destroy(*v);
  };
  engine.Step();
  Take();
  frame = 1;
  engine.Step();
  // The new object wakes at once but starts next frame; the victim takes no
  // more updates and goes at the end of the frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"s.Update", "c.Awake", "c.OnEnable", "s.LateUpdate", "v.OnDisable",
                                              "v.OnDestroy"}));
  EXPECT_EQ(world.Resolve(victimHandle), nullptr);
  frame = 2;
  engine.Step();
  // The child's Start comes before any Update of the frame, even that of the older spawner.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Start", "s.Update", "c.Update", "s.LateUpdate", "c.LateUpdate"}));
}

// Unlike Destroy, DestroyImmediate runs the disable and destroy hooks on the spot, so b's entries
// fall in the middle of the Update pass. The pass must then step over b's slot and still reach c,
// which was created after it.
TEST_F(LifecycleTest, ImmediateDestructionInsideAPassSkipsTheDeadAndKeepsOthers) {
  Engine engine;
  engine.time().fixedDeltaTime = 0;
  World& world = engine.world();
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  GameObject& c = world.CreateObject("c");
  auto& ra = a.AddComponent<Recorder>("a");
  b.AddComponent<Recorder>("b");
  c.AddComponent<Recorder>("c");
  // Uses up the Start hooks before the callback is set, so the next step shows the passes alone.
  engine.Step();
  Take();
  ObjectHandle hb = b.handle();
  ra.onUpdate = [&](Recorder&) {
    if (GameObject* o = world.Resolve(hb)) world.DestroyImmediate(*o);
  };
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "b.OnDisable", "b.OnDestroy", "c.Update", "a.LateUpdate",
                                              "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndDisablesCleanly) {
  Engine engine;
  engine.time().fixedDeltaTime = 0;
  World& world = engine.world();
  GameObject& parent = world.CreateObject("p");
  GameObject& child = world.CreateObject("k", &parent.transform());
  // The parent is switched off before the component is added, so the component begins its life in
  // an inactive hierarchy although the child's own flag stays true.
  parent.SetActive(false);
  child.AddComponent<Recorder>("k");
  EXPECT_TRUE(Take().empty()) << "no hook runs on an object outside the active hierarchy";
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  engine.Step();
  EXPECT_TRUE(Take().empty());
  // The first activation delivers the Awake that AddComponent held back, then OnEnable; Start
  // still waits for the next step.
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"k.Awake", "k.OnEnable"}));
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"k.Start", "k.Update", "k.LateUpdate"}));
  // Both changes take effect at once, without a step between them, so the pair of hooks is logged
  // immediately.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"k.OnDisable", "k.OnEnable"})) << "Awake and Start run once";
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsObjectAlive) {
  Engine engine;
  engine.time().fixedDeltaTime = 0;
  GameObject& obj = engine.world().CreateObject("a");
  auto& r = obj.AddComponent<Recorder>("a");
  // Awake and OnEnable have already run inside AddComponent, so disabling adds OnDisable. Start
  // has not run yet and is put off until the first step after the component is enabled again.
  r.SetEnabled(false);
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  r.SetEnabled(true);
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, TogglingBeforeTheFirstFrameStartsOnce) {
  Engine engine;
  engine.time().fixedDeltaTime = 0;
  GameObject& obj = engine.world().CreateObject("a");
  obj.AddComponent<Recorder>("a");
  // Each round disables and enables a component that is still waiting for its Start. However often
  // that happens, it must not be queued to start more than once.
  for (int i = 0; i < 3; ++i) {
    obj.SetActive(false);
    obj.SetActive(true);
  }
  Take();
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  Engine engine;  // 1/60 s frames, 0.02 s physics steps
  GameObject& obj = engine.world().CreateObject("a");
  obj.AddComponent<Recorder>("a");
  // Draining the log makes each count cover only the frames since the last call; the other hooks
  // in it are thrown away.
  auto countFixed = [&] {
    int n = 0;
    for (auto& e : Take()) n += e == "a.FixedUpdate";
    return n;
  };
  // Sixty frames make one second, and 1 / 0.02 gives 50 steps. A frame of about 0.0167 s is
  // shorter than a step, so some frames run none and the remainder has to carry over.
  engine.StepFrames(60);
  EXPECT_EQ(countFixed(), 50);
  engine.time().timeScale = 0;
  engine.StepFrames(60);
  EXPECT_EQ(countFixed(), 0) << "time scale 0 stops the physics steps";
  // At double speed a frame covers about 0.033 s, so some frames need two steps: 2 s / 0.02 s
  // gives 100.
  engine.time().timeScale = 2;
  engine.StepFrames(60);
  EXPECT_EQ(countFixed(), 100);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
  Engine engine;
  GameObject& obj = engine.world().CreateObject("a");
  ObjectHandle h = obj.handle();
  engine.world().Destroy(obj, 0.5);
  // The delay of 0.5 s equals 30 frames of 1/60 s. The test looks after 29 and after 31, which
  // leaves out frame 30 itself, where rounding could decide either way.
  engine.StepFrames(29);
  EXPECT_NE(engine.world().Resolve(h), nullptr);
  engine.StepFrames(2);
  EXPECT_EQ(engine.world().Resolve(h), nullptr);
}

TEST_F(LifecycleTest, SendMessageReachesReceiversAndReportsMissing) {
  struct Receiver : Component {
    std::string got;
    bool ReceiveMessage(std::string_view f, std::string_view arg) override {
      // Returning false tells the sender that this component does not handle the message, and that
      // is what lets SendMessage report a missing receiver.
      if (f != "OnHit") return false;
      // The argument is a view, so its text is copied to remain valid after the call.
      got = std::string(arg);
      return true;
    }
  };
  Engine engine;
  GameObject& obj = engine.world().CreateObject("a");
  auto& r = obj.AddComponent<Receiver>();
  EXPECT_TRUE(obj.SendMessage("OnHit", "left"));
  EXPECT_EQ(r.got, "left");
  int errors = 0;
  // The callback holds a reference to the local `errors`, so it must be removed before the test
  // returns.
  int id = Log::AddCallback([&](std::string_view, std::string_view, LogKind k) { errors += k == LogKind::Error; });
  // Log settings are shared by the whole process. Echo is turned off while an error is expected
  // and turned on again below for the tests that follow.
  Log::SetEcho(false);
  // Both calls return false when nobody takes the message; `requireReceiver` only decides whether
  // that is also logged as an error.
  EXPECT_FALSE(obj.SendMessage("OnMiss", {}, /*requireReceiver=*/false));
  EXPECT_EQ(errors, 0);
  EXPECT_FALSE(obj.SendMessage("OnMiss", {}, /*requireReceiver=*/true));
  EXPECT_EQ(errors, 1);
  Log::SetEcho(true);
  Log::RemoveCallback(id);
}

}  // namespace
}  // namespace qm
