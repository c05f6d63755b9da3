// States that write every hook they run into their owner's log, as
// "<class><object number>.<hook>", shared by the state-machine tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/event_param.h"
#include "foundation/finite_state.h"

namespace qm::testing {

struct LogOwner {
  std::vector<std::string> log;
  int made = 0;
  // Runs inside the named hook of the next state that reaches it, once.
  std::string hookAt;
  std::function<void()> hook;

  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

class LoggedState : public FiniteState<LogOwner> {
 public:
  int number = 0;
  int visits = 0;  // a field other than the parameters: kept between visits

  void Init(FiniteStateMachine<LogOwner>* machine) override {
    FiniteState<LogOwner>::Init(machine);
    number = ++machine->Owner->made;
    Write("init");
  }
  void SetParams(ParamSet p) override {
    FiniteState<LogOwner>::SetParams(std::move(p));
    Write("params");
  }
  void OnEnter() override {
    ++visits;
    Write("enter");
  }
  void OnExit() override {
    FiniteState<LogOwner>::OnExit();
    Write("exit");
  }
  void OnReset() override {
    FiniteState<LogOwner>::OnReset();
    Write("reset");
  }
  void OnUpdate() override { Write("update"); }
  void OnLateUpdate() override { Write("late"); }

  std::string Id() const { return Letter() + std::to_string(number); }
  virtual std::string Letter() const = 0;

 private:
  void Write(const std::string& hook) {
    LogOwner* owner = Machine->Owner;
    owner->log.push_back(Id() + "." + hook);
    if (owner->hook && owner->hookAt == Id() + "." + hook) {
      auto run = std::move(owner->hook);
      owner->hook = nullptr;
      run();
    }
  }
};

class StateA : public LoggedState {
 public:
  std::string Letter() const override { return "A"; }
};
class StateB : public LoggedState {
 public:
  std::string Letter() const override { return "B"; }
};
class StateC : public LoggedState {
 public:
  std::string Letter() const override { return "C"; }
};
// Derived from A, to tell exact-class tests from same-or-derived ones.
class StateA2 : public StateA {
 public:
  std::string Letter() const override { return "D"; }
};

using LogType = StateType<LogOwner>;
template <class S>
LogType TypeOf() {
  return LogType::Of<S>();
}

inline ParamSet IntParam(int v) { return CreateEventParam(v); }

}  // namespace qm::testing
