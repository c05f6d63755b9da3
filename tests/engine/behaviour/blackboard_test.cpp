// Typed blackboard variables, object references and parameters bound to them.
#include "engine/behaviour/blackboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/behaviour/task_params.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/behaviour/test_tasks.h"

namespace qm::test {
namespace {

// Special is 3 rather than 1, so reading 3 back from an int variable shows that the enumerator's
// own value is stored, not its position in the list.
enum class Actuation { Attack = 0, Special = 3 };

// A copyable struct with no tie to the engine. Its default index of -1 differs from the 4 written
// by the test, so a default-made result cannot pass for a real read.
struct FakeHandle {
  int index = -1;
  int generation = 0;
};

class BlackboardTest : public ::testing::Test {
 protected:
  // The echo switch is shared by the whole test program, so TearDown has to turn it back on for
  // the tests that follow.
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  Blackboard bb_;
};

TEST_F(BlackboardTest, ValuesKeepTheirTypeAndOtherTypesReadAsFallback) {
  bb_.Declare("alive", true);
  bb_.Declare("count", 3);
  bb_.Declare("range", 2.5f);
  bb_.Declare("clip", std::string("Attack"));
  bb_.Declare("dir", Vector2{1, 0});
  bb_.Declare("pos", Vector3{1, 2, 3});

  EXPECT_TRUE(bb_.Get<bool>("alive"));
  EXPECT_EQ(bb_.Get<int>("count"), 3);
  EXPECT_FLOAT_EQ(bb_.Get<float>("range"), 2.5f);
  EXPECT_EQ(bb_.Get<std::string>("clip"), "Attack");
  EXPECT_EQ(bb_.Get<Vector2>("dir"), (Vector2{1, 0}));
  EXPECT_EQ(bb_.Get<Vector3>("pos"), (Vector3{1, 2, 3}));

  // No silent conversion between int and float, in either direction.
  EXPECT_FLOAT_EQ(bb_.Get<float>("count", -1.0f), -1.0f);
  // The refused write leaves 2.5 in place: once a variable exists, Set does not change its type,
  // and the caller learns of it only from the result.
  EXPECT_FALSE(bb_.Set("range", 4));
  EXPECT_FLOAT_EQ(bb_.Get<float>("range"), 2.5f);
  EXPECT_EQ(bb_.Get<int>("missing", 7), 7);

  // Setting an absent variable creates it with the written type.
  EXPECT_TRUE(bb_.Set("fresh", "text"));
  // A string literal was written, yet the variable holds a std::string and is read as one.
  EXPECT_EQ(bb_.Get<std::string>("fresh"), "text");
  // Enums live in int variables.
  EXPECT_TRUE(bb_.Set("action", Actuation::Special));
  EXPECT_EQ(bb_.Get<int>("action"), 3);
  EXPECT_EQ(bb_.Get<Actuation>("action"), Actuation::Special);
}

TEST_F(BlackboardTest, ObjectReferencesReadAsEmptyWhenMistyped) {
  int target = 5;
  // The variable is declared as an object first, because a later Set must match its kind. Within
  // that kind the referent's type may change from one Set to the next, as the int pointer and the
  // handle below do.
  bb_.Declare("target", ObjectRef{});
  EXPECT_EQ(bb_.Get<int*>("target"), nullptr);

  EXPECT_TRUE(bb_.Set("target", &target));
  EXPECT_EQ(bb_.Get<int*>("target"), &target);
  EXPECT_EQ(bb_.Get<float*>("target"), nullptr);

  // Any copyable handle type fits; a null pointer is stored as empty.
  EXPECT_TRUE(bb_.Set("target", FakeHandle{4, 2}));
  EXPECT_EQ(bb_.Get<FakeHandle>("target").index, 4);
  EXPECT_EQ(bb_.Get<int*>("target"), nullptr);
  EXPECT_TRUE(bb_.Set("target", static_cast<int*>(nullptr)));
  // The stored value is inspected directly, because Get<int*> gives null both for an empty
  // reference and for one of another type.
  EXPECT_TRUE(std::get<ObjectRef>(bb_.Find("target")->value).IsEmpty());

  // A plain value is not an object.
  EXPECT_FALSE(bb_.Set("target", 3));
}

TEST_F(BlackboardTest, ParamsReadAndWriteTheirLiteralOrTheirVariable) {
  BlackboardParam<float> speed(1.5f);
  EXPECT_FLOAT_EQ(speed.Get(), 1.5f);
  speed.Set(2.0f);
  EXPECT_FLOAT_EQ(speed.Get(), 2.0f);
  EXPECT_FALSE(speed.IsBound());

  // Declare returns a reference to the stored variable, and the parameter keeps its address.
  // Storage that moved its elements as it grew would leave that pointer dangling, so the hundred
  // declarations below are there to force growth.
  Blackboard::Variable& var = bb_.Declare("speed", 4.0f);
  bb_.Declare("other", 0);  // added later: the bound pointer must survive
  speed.Bind(&var);
  for (int i = 0; i < 100; ++i) bb_.Declare("pad" + std::to_string(i), i);
  EXPECT_EQ(speed.VariableName(), "speed");
  EXPECT_FLOAT_EQ(speed.Get(), 4.0f);
  speed.Set(6.0f);
  EXPECT_FLOAT_EQ(bb_.Get<float>("speed"), 6.0f);
  bb_.Set("speed", 7.0f);
  EXPECT_FLOAT_EQ(speed.Get(), 7.0f);

  // The owner re-declared it with another type: reads give the default.
  bb_.Declare("speed", std::string("fast"));
  // The default is 0, neither the 7 last held by the variable nor the 2 the parameter held as its
  // own literal before it was bound.
  EXPECT_FLOAT_EQ(speed.Get(), 0.0f);
  // A write through the mistyped binding is dropped: the string survives and no error is raised.
  speed.Set(1.0f);
  EXPECT_EQ(bb_.Get<std::string>("speed"), "fast");

  BlackboardParam<Actuation> action;
  action.Bind(&bb_.Declare("action", 3));
  EXPECT_EQ(action.Get(), Actuation::Special);
}

// Each owner's graph has its own blackboard and its own task objects.
class CountAction : public ActionTask<> {
 public:
  void DeclareParams(TaskParams& p) override { p.Add("counter", counter_); }
  void OnExecute() override {
    // Both calls go through the bound variable, so with n at 10 the first run stores 11 in the
    // graph's blackboard, not in the task.
    counter_.Set(counter_.Get() + 1);
    ++runs_;
    // Ending inside execute finishes the one-node graph in that tick, so each further run needs
    // another Start.
    EndAction();
  }
  int runs_ = 0;

 private:
  BlackboardParam<int> counter_;
};

// Both graphs begin with the asset's n of 10. The second Start of a does not restore it, so a goes
// 10, 11, 12, while b runs once and reaches 11 untouched by a's writes.
TEST(BlackboardInstances, GraphsFromOneAssetShareNothing) {
  TaskRegistry registry;
  registry.Register<CountAction>("Count");
  auto asset = BuildOrDie(registry, NodeDef::Task("Count", {{"counter", Bind("n")}}), {{"n", 10}});
  BehaviourGraph a(asset, Agents());
  BehaviourGraph b(asset, Agents());
  a.Start();
  a.Tick(0.1f);
  a.Start();
  a.Tick(0.1f);
  b.Start();
  b.Tick(0.1f);
  EXPECT_EQ(a.GetBlackboard().Get<int>("n"), 12);
  EXPECT_EQ(b.GetBlackboard().Get<int>("n"), 11);
}

// Runner derives from Mover so that a reference can be read through a base type. Flag shares only
// Component with them and serves as the mismatch.
class Mover : public Component {};
class Runner : public Mover {};
class Flag : public Component {};

TEST_F(BlackboardTest, ComponentReferencesAreWeakAndTyped) {
  Engine engine;
  GameObject& unit = engine.world().CreateObject("unit");
  Runner& runner = unit.AddComponent<Runner>();
  Flag& flag = unit.AddComponent<Flag>();

  // Set as a pointer, a reference or an object; read back as the type, a
  // base of it, a typed reference or the object.
  bb_.Declare("target", ObjectRef{});
  ASSERT_TRUE(bb_.Set("target", &runner));
  EXPECT_EQ(bb_.Get<Runner*>("target"), &runner);
  EXPECT_EQ(bb_.Get<Mover*>("target"), &runner);
  EXPECT_EQ(bb_.Get<Component*>("target"), &runner);
  EXPECT_EQ(bb_.Get<Ref<Mover>>("target"), &runner);
  EXPECT_EQ(bb_.Get<GameObject*>("target"), &unit);
  EXPECT_EQ(bb_.Get<Flag*>("target"), nullptr) << "another component type reads empty";
  EXPECT_EQ(bb_.Get<Flag*>("target", &flag), &flag) << "a live referent of another type reads as the fallback";
  EXPECT_EQ(bb_.Get<Ref<Flag>>("target", Ref<Flag>(flag)), &flag);
  EXPECT_EQ(bb_.Get<int*>("target"), nullptr);
  ASSERT_TRUE(bb_.Set("target", Ref<Flag>(flag)));
  EXPECT_EQ(bb_.Get<Flag*>("target"), &flag);
  EXPECT_EQ(bb_.Get<Runner*>("target"), nullptr);
  ASSERT_TRUE(bb_.Set("target", &unit));
  EXPECT_EQ(bb_.Get<GameObject*>("target"), &unit);
  // A reference to an object also answers for the components on it, here its transform.
  EXPECT_EQ(bb_.Get<Transform*>("target"), &unit.transform());
  ASSERT_TRUE(bb_.Set("target", Ref<Runner>()));
  EXPECT_TRUE(std::get<ObjectRef>(bb_.Find("target")->value).IsEmpty()) << "an empty reference is stored as empty";

  // Stale: the object's next pooled life, the component removed, the object gone.
  struct Case {
    const char* what;
    std::function<void(GameObject&, Runner&)> end;
  };
  const Case cases[] = {
      {"respawned", [](GameObject& o, Runner&) { o.BumpSpawn(); }},
      {"component destroyed", [&](GameObject&, Runner& r) { engine.world().Destroy(r); }},
      {"object destroyed", [&](GameObject& o, Runner&) { engine.world().DestroyImmediate(o); }},
  };
  // Each ending spoils what it is applied to, so every case gets its own object and runner.
  for (const Case& c : cases) {
    GameObject& o = engine.world().CreateObject(c.what);
    Runner& r = o.AddComponent<Runner>();
    ASSERT_TRUE(bb_.Set("target", &r));
    // The first pass creates this variable, and later passes overwrite the reference left stale by
    // the case before.
    ASSERT_TRUE(bb_.Set("self", &o));
    c.end(o, r);
    EXPECT_EQ(bb_.Get<Runner*>("target"), nullptr) << c.what;
    EXPECT_EQ(bb_.Get<Mover*>("target"), nullptr) << c.what;
    EXPECT_FALSE(bb_.Get<Ref<Runner>>("target")) << c.what;
    // The fallback is a live runner of the right type, so a null result can only come from the
    // stale reference.
    EXPECT_EQ(bb_.Get<Runner*>("target", &runner), nullptr) << c.what << ": stale reads null, not the fallback";
    // Destroying the component leaves its object alive, so self is still valid in that case. The
    // std::string makes this a comparison of text rather than of pointers.
    if (std::string(c.what) != "component destroyed") {
      EXPECT_EQ(bb_.Get<GameObject*>("self"), nullptr) << c.what;
    }
  }
}

}  // namespace
}  // namespace qm::test
