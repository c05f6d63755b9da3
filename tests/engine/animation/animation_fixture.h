// Shared by the animation tests: an engine with a small clip table of its own
// and a component that records every message its object receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace qm::testing {

// Every SendMessage the object receives, with the scaled time it arrived.
class MessageRecorder : public Component {
 public:
  // Equality is memberwise and includes the time exactly, so tests that care only about order
  // compare functions() instead.
  struct Call {
    std::string function;
    std::string argument;
    double time;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  // Flattens the calls, in order of arrival, into strings: OnEvent with argument OnAttack becomes
  // "OnEvent:OnAttack", and a call without an argument is the bare name.
  std::vector<std::string> functions() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.argument.empty() ? c.function : c.function + ":" + c.argument);
    return out;
  }

  // Answering true for every name makes the object a valid receiver of any event. The call is
  // stored before the hook runs, so it stays on record even when the hook changes the animator's
  // state.
  bool ReceiveMessage(std::string_view function, std::string_view argument) override {
    calls.push_back({std::string(function), std::string(argument), Engine::Get().time().time});
    if (onMessage) onMessage(function);
    return true;
  }
  std::function<void(std::string_view)> onMessage;
};

// Warnings logged while alive.
class WarningLog {
 public:
  // Log-once messages are remembered across tests in the process, so they are reset first;
  // otherwise a warning already given by an earlier test would be missing here. The callback holds
  // this object's address and must be removed in the destructor.
  WarningLog() {
    Log::ResetOnce();
    id_ = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      if (kind == LogKind::Warning) warnings.emplace_back(text);
    });
  }
  ~WarningLog() { Log::RemoveCallback(id_); }
  // Counts the warnings that contain the fragment; one warning counts once even if the fragment
  // occurs in it twice.
  size_t Count(std::string_view fragment) const {
    size_t n = 0;
    for (const std::string& w : warnings) n += w.find(fragment) != std::string::npos;
    return n;
  }
  std::vector<std::string> warnings;

 private:
  int id_;
};

// The position.x ranges do not overlap (Wave 0 to 10, Spin 100 to 200, Long -10 to -30), so x
// alone tells which clip is posing the object. Wave lists its 0.5 event before the 0.25 one to
// exercise ordering by time, and Ghost names a clip that is absent on purpose.
inline constexpr const char* kTestTable = R"({
  "clips": [
    {"name": "Wave", "length": 1.0,
     "events": [
       {"time": 0.5, "function": "OnHalf"},
       {"time": 0.25, "function": "OnEvent", "argument": "OnAttack"},
       {"time": 1.0, "function": "OnEnd", "requireReceiver": false}],
     "channels": [
       {"property": "position.x", "keys": [[0, 0], [1, 10]]},
       {"path": "Body", "property": "rotation.z", "keys": [[0, 0], [1, 90]]},
       {"path": "Body", "property": "active", "keys": [[0, true], [0.75, false]]}]},
    {"name": "Spin", "length": 0.5, "loop": true,
     "events": [{"time": 0.1, "function": "OnTick"}],
     "channels": [{"property": "position.x", "keys": [[0, 100], [0.5, 200]]}]},
    {"name": "Long", "length": 2.0,
     "channels": [{"property": "position.x", "keys": [[0, -10], [2, -30]]}]},
    {"name": "Short", "length": 0.4},
    {"name": "Lunge", "length": 0.8,
     "events": [{"time": 0.4, "function": "OnLunge"}]}
  ],
  "controllers": [
    {"name": "Hero", "default": "Idle", "states": [
      {"name": "Idle", "clip": "Spin"},
      {"name": "Attack", "clip": "Wave"},
      {"name": "Charge", "clip": "Long", "loop": true},
      {"name": "Hit", "clip": "Short"},
      {"name": "Ghost", "clip": "NoSuchClip"}]}
  ]
})";

// The members are built in declaration order before the constructor body runs: the engine first,
// then the log, so warnings from creating the service and objects are caught too. The body then
// installs the clip table, which makes it ready for the constructors of derived fixtures.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    auto library = std::make_unique<ClipLibrary>();
    ClipLoadResult loaded = library->LoadText(kTestTable, "test table");
    EXPECT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
    animation.UseLibrary(std::move(library));
    body.SetParent(&object.transform(), false);
  }

  Engine engine;
  WarningLog log;
  AnimationSystem& animation = engine.AddService(std::make_unique<AnimationSystem>());
  GameObject& object = engine.world().CreateObject("unit");
  Transform& body = engine.world().CreateObject("Body").transform();
  MessageRecorder& recorder = object.AddComponent<MessageRecorder>();

  // Steps whole frames at 60 a second, rounding to the nearest: 0.25 s is 15 frames and 1.1 s is
  // 66.
  void Run(double seconds) { engine.StepFrames(int(seconds * 60 + 0.5)); }
};

}  // namespace qm::testing
