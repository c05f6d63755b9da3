// Calls the engine forbids: a debug build stops on each with the reason; a
// release build logs it and takes the safe way out.
#include "engine/core/check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm {
namespace {

// Keeps one table of forbidden calls and runs it in one of two ways, depending on the build. With
// assertions on, each call must end a child process with its reason; with NDEBUG set, the same
// call must leave that reason in the error log and let the engine step on. The component here
// turns plain functions into Awake and Update hooks, so a table entry can misbehave from inside a
// running hook. The last two tests run in both builds and cover the form of the logged report and
// similar calls that must log no error.
class Hooked : public Component {
 public:
  std::function<void(Hooked&)> onUpdate;
  std::function<void(Hooked&)> onAwake;

 protected:
  void Awake() override {
    if (onAwake) onAwake(*this);
  }
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
};

// Each forbidden call, made the way a careless caller would.
struct Forbidden {
  const char* what;
  // The debug test uses this text inside a regular expression and the release test searches for it
  // literally, so it must stay free of characters with a special meaning in expressions.
  const char* reason;  // in the report
  std::function<void(Engine&)> call;
};

std::vector<Forbidden> ForbiddenCalls() {
  return {
      {"an object destroyed at once from its own Update", "DestroyImmediate on 'self' from inside a running hook",
       [](Engine& engine) {
         GameObject& self = engine.world().CreateObject("self");
         self.AddComponent<Hooked>().onUpdate = [&](Hooked& h) { engine.world().DestroyImmediate(h.gameObject()); };
         // Update runs only during a frame, so the forbidden call is made inside this step.
         engine.Step();
       }},
      {"a parent destroyed at once from its child's Update", "DestroyImmediate on 'parent' from inside a running hook",
       [](Engine& engine) {
         GameObject& parent = engine.world().CreateObject("parent");
         GameObject& child = engine.world().CreateObject("child", &parent.transform());
         // The hook belongs to the child, yet destroying the parent is refused too, because the
         // child would go with it while its Update is still running.
         child.AddComponent<Hooked>().onUpdate = [&](Hooked&) { engine.world().DestroyImmediate(parent); };
         engine.Step();
       }},
      {"an object destroyed at once from its own Awake", "DestroyImmediate on 'early' from inside a running hook",
       [](Engine& engine) {
         GameObject& early = engine.world().CreateObject("early");
         GameObject* target = &early;
         Hooked* h = nullptr;
         // The hook is set before Awake runs by making the object inactive first.
         early.SetActive(false);
         h = &early.AddComponent<Hooked>();
         h->onAwake = [&engine, target](Hooked&) { engine.world().DestroyImmediate(*target); };
         // Awake runs inside this call, so the case needs no frame step.
         early.SetActive(true);
       }},
      {"a handle resolved in another world", "resolved in another world",
       [](Engine& engine) {
         // The other world is still alive when the handle is resolved, so the refusal is about the
         // wrong world and not about a dead object.
         World other;
         ObjectHandle foreign = other.CreateObject("elsewhere").handle();
         (void)engine.world().Resolve(foreign);
       }},
      {"a scheduler pass re-entered from one of its tasks", "RunPass re-entered",
       [](Engine& engine) {
         // The first step of a loop runs inside StartLoop, outside any pass. Only when engine.Step
         // resumes the task within a pass does its own RunPass call become a re-entry.
         engine.tasks().StartLoop([&engine] {
           engine.tasks().RunPass(TaskSegment::Scaled, 0);
           return Wait::Frame();
         });
         engine.Step();
         engine.Step();
       }},
  };
}

#ifndef NDEBUG

TEST(ProgrammerErrorDeathTest, EachForbiddenCallStopsTheDebugBuildWithItsReason) {
  // In this style the child process starts the test binary afresh instead of going on from a fork,
  // which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Forbidden& f : ForbiddenCalls()) {
    // The engine is made inside the statement, so it lives and dies in the child process and each
    // case starts clean.
    EXPECT_DEATH(
        {
          Engine engine;
          f.call(engine);
        },
        std::string("Programmer error: .*") + f.reason)
        << f.what;
  }
}

#else

TEST(ProgrammerErrorTest, EachForbiddenCallIsLoggedOnceAndRefused) {
  for (const Forbidden& f : ForbiddenCalls()) {
    std::vector<std::string> errors;
    int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
      if (kind == LogKind::Error) errors.emplace_back(text);
    });
    {
      Engine engine;
      f.call(engine);
      // One more frame shows that the engine can go on after the refusal.
      engine.Step();
    }
    // The listener goes after the engine has closed, so errors logged while closing are collected
    // as well, and before the next round makes a new vector.
    Log::RemoveCallback(id);
    // This has to stop the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty()) << f.what;
    EXPECT_NE(errors.front().find("Programmer error: "), std::string::npos) << f.what;
    EXPECT_NE(errors.front().find(f.reason), std::string::npos) << f.what;
  }
}

#endif

TEST(ProgrammerErrorTest, TheReleaseFormLogsTheReasonAndWhereAndGoesOn) {
  std::vector<std::string> errors;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Error) errors.emplace_back(text);
  });
  // Passing fatal as false picks the logging form in any build, which is why this test stands
  // outside the NDEBUG switch.
  ReportProgrammerError("a forbidden call", "engine/core/world.cpp", 42, /*fatal=*/false);
  Log::RemoveCallback(id);
  // Comparing whole vectors checks the exact text and also that just one error was logged.
  EXPECT_EQ(errors, std::vector<std::string>{"Programmer error: a forbidden call (engine/core/world.cpp:42)"});
}

TEST(ProgrammerErrorTest, TheAllowedNeighboursOfEachForbiddenCallPassQuietly) {
  std::vector<std::string> errors;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Error) errors.emplace_back(text);
  });
  {
    Engine engine;
    World& world = engine.world();
    // Another object destroyed at once from a hook; a deferred self-destroy.
    GameObject& victim = world.CreateObject("victim");
    GameObject& self = world.CreateObject("self");
    self.AddComponent<Hooked>().onUpdate = [&](Hooked& h) {
      // Going through the handle makes a second run of the hook harmless: once the victim is gone,
      // Resolve gives null and the call is skipped.
      if (GameObject* v = world.Resolve(victim.handle())) world.DestroyImmediate(*v);
      world.Destroy(h.gameObject());
    };
    // The handle is taken before stepping because the reference to self must not be used once the
    // object is destroyed.
    ObjectHandle selfHandle = self.handle();
    engine.Step();
    engine.Step();
    EXPECT_EQ(world.Resolve(selfHandle), nullptr);
    // Once the hook has returned, destroying at once is fine again.
    GameObject& later = world.CreateObject("later");
    later.AddComponent<Hooked>();
    engine.Step();
    world.DestroyImmediate(later);
    // Empty handles resolve to null in any world; two passes in a row are fine.
    EXPECT_EQ(world.Resolve(ObjectHandle{}), nullptr);
    // These passes follow one another from outside any task, unlike the nested pass in the table.
    engine.tasks().RunPass(TaskSegment::Scaled, 0);
    engine.tasks().RunPass(TaskSegment::Scaled, 0);
  }
  Log::RemoveCallback(id);
  // The message is built only when the check fails, so front() is not called on an empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace qm
