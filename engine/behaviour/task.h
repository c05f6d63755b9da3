// Base classes of the game's behaviour tasks: conditions that answer a check and
// actions that run over frames. The game derives its own, typed on the agent
// they act on, and registers them by name in a TaskRegistry.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/behaviour/agents.h"
#include "engine/core/enum_table.h"
#include "engine/behaviour/task_params.h"

namespace qm {

class BehaviourGraph;

namespace behaviour_internal {
struct TaskAccess;
}

// How an action with a configurable outcome ends.
enum class FinishStatus { Failure = 0, Success = 1 };
inline constexpr EnumEntry kFinishStatusNames[] = {{"Failure", 0}, {"Success", 1}};

class Task {
 public:
  Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  virtual ~Task() = default;

  // Declares the parameters a graph file sets on this task. Also called on
  // instances that never run (the load-time check), so only declare here.
  virtual void DeclareParams(TaskParams& params) {}

 protected:
  // The graph running this task (blackboard, late update, control).
  BehaviourGraph& Graph() const { return *graph_; }
  // Scaled seconds of the frame being ticked.
  float DeltaTime() const;
  // Runs `fn` at every late update of the graph until removed; returns its id.
  int AddLateUpdate(std::function<void(float deltaTime)> fn);
  void RemoveLateUpdate(int id);

 private:
  friend struct behaviour_internal::TaskAccess;
  // Resolves the agent from the owner's offer; false when it lacks the type.
  virtual bool BindAgent(const Agents& agents) = 0;

  BehaviourGraph* graph_ = nullptr;
};

// A test the graph makes each time it reaches the node. Enable runs when the
// node becomes part of the running branch, Disable when it leaves it (its
// parent starts over, the node is reset, or the graph stops).
class ConditionTaskBase : public Task {
 public:
  virtual bool OnCheck() = 0;
  virtual void OnEnable() {}
  virtual void OnDisable() {}

 private:
  friend struct behaviour_internal::TaskAccess;
  bool enabled_ = false;
};

// A step that runs until it ends itself with EndAction or is interrupted.
class ActionTaskBase : public Task {
 public:
  // Runs before the first execute with the current agent; any text (even an
  // empty one) is an error: the action fails without executing, and init is
  // tried again at its next start.
  virtual std::optional<std::string> OnInit() { return std::nullopt; }
  virtual void OnExecute() {}
  // Every tick while running, including the tick of the execute.
  virtual void OnUpdate() {}
  // When the action ends itself (at once, inside EndAction) or is interrupted.
  virtual void OnStop() {}

  // Ends the running action; its stop runs before this returns. No effect when
  // the action is not running.
  void EndAction(bool success = true);
  void EndAction(FinishStatus status) { EndAction(status == FinishStatus::Success); }

  bool IsRunning() const { return running_; }
  // Scaled seconds since the action started: 0 during the tick of its execute.
  float ElapsedTime() const { return elapsed_; }

 private:
  friend struct behaviour_internal::TaskAccess;
  bool running_ = false;
  bool succeeded_ = false;
  bool initialized_ = false;
  float elapsed_ = 0;
};

// TAgent is the type the task acts on, or void for tasks that need none.
// Base is the kind of task (condition or action).
template <class Base, class TAgent>
class AgentTask : public Base {
 protected:
  TAgent& Agent() const { return *agent_; }

 private:
  bool BindAgent(const Agents& agents) override {
    agent_ = agents.Get<TAgent>();
    return agent_ != nullptr;
  }
  TAgent* agent_ = nullptr;
};

template <class Base>
class AgentTask<Base, void> : public Base {
 private:
  bool BindAgent(const Agents&) override { return true; }
};

template <class TAgent = void>
using ConditionTask = AgentTask<ConditionTaskBase, TAgent>;
template <class TAgent = void>
using ActionTask = AgentTask<ActionTaskBase, TAgent>;

}  // namespace qm
