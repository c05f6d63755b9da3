#include "engine/behaviour/graph_nodes.h"

#include <algorithm>

#include "engine/behaviour/behaviour_graph.h"
#include "engine/core/log.h"

namespace qm {

std::string_view NodeStatusName(NodeStatus status) {
  switch (status) {
    case NodeStatus::Resting: return "Resting";
    case NodeStatus::Running: return "Running";
    case NodeStatus::Success: return "Success";
    case NodeStatus::Failure: return "Failure";
  }
  return "?";
}

NodeStatus GraphNode::Tick() {
  if (status_ == NodeStatus::Success || status_ == NodeStatus::Failure) Reset();
  status_ = OnTick();
  return status_;
}

void GraphNode::Reset() {
  // A resting node has nothing running below it: its children only run while
  // it is ticked, and resets always reach the whole subtree.
  if (status_ == NodeStatus::Resting) return;
  OnReset();
  status_ = NodeStatus::Resting;
}

void GraphNode::OnReset() {
  // Latest first, so a running action stops before the conditions that led to it disable.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->Reset();
}

namespace behaviour_internal {

struct TaskAccess {
  static void Attach(Task& task, BehaviourGraph& graph) { task.graph_ = &graph; }
  static bool BindAgent(Task& task, const Agents& agents) { return task.BindAgent(agents); }
  static bool& Enabled(ConditionTaskBase& t) { return t.enabled_; }
  static bool& Running(ActionTaskBase& t) { return t.running_; }
  static bool Succeeded(const ActionTaskBase& t) { return t.succeeded_; }
  static void Start(ActionTaskBase& t) {
    t.running_ = true;
    t.succeeded_ = false;
    t.elapsed_ = 0;
  }
  static bool& Initialized(ActionTaskBase& t) { return t.initialized_; }
  static void AddElapsed(ActionTaskBase& t, float dt) { t.elapsed_ += dt; }
};

namespace {

using NodeList = std::vector<std::unique_ptr<GraphNode>>;

NodeStatus ToStatus(bool success) { return success ? NodeStatus::Success : NodeStatus::Failure; }

bool Finished(NodeStatus s) { return s == NodeStatus::Success || s == NodeStatus::Failure; }

class NodeBase : public GraphNode {
 public:
  NodeBase(const GraphAsset::Node& def, RunState& run, NodeList children = {})
      : GraphNode(def.tag, def.path), def_(def), run_(run) {
    children_ = std::move(children);
  }

 protected:
  void WarnOnce(const std::string& text) const {
    std::string full = *run_.graphName + ": " + def_.path + ": " + text;
    Log::WarnOnce(full, full);
  }

  const GraphAsset::Node& def_;
  RunState& run_;
};

// Sequence and selector: walk the children from the running one; `stopOn` is
// the child result that ends the walk and becomes the node's result.
class OrderedNode : public NodeBase {
 public:
  OrderedNode(const GraphAsset::Node& def, RunState& run, NodeList children, NodeStatus stopOn)
      : NodeBase(def, run, std::move(children)), stopOn_(stopOn) {
    for (const GraphAsset::Node& child : def.children) hasRecheck_ = hasRecheck_ || child.recheck;
  }

 protected:
  NodeStatus OnTick() override {
    if (hasRecheck_) Recheck();
    while (current_ < children_.size()) {
      entered_ = std::max(entered_, current_ + 1);
      NodeStatus s = TickNode(*children_[current_]);
      if (s == NodeStatus::Running || s == stopOn_) return s;
      ++current_;
      if (run_.interrupted) return NodeStatus::Running;
    }
    return stopOn_ == NodeStatus::Failure ? NodeStatus::Success : NodeStatus::Failure;
  }

  // Latest first, as every node resets; children past the furthest one
  // entered since the last reset are resting already and are not visited.
  void OnReset() override {
    for (std::size_t i = entered_; i-- > 0;) ResetNode(*children_[i]);
    current_ = 0;
    entered_ = 0;
  }

  // A Sequence's guard: its leading conditions, all of which must hold.
  bool OnGuard() override {
    bool any = false;
    for (std::size_t i = 0; i < children_.size() && GraphAsset::IsGuardCondition(def_.children[i]); ++i) {
      entered_ = std::max(entered_, i + 1);
      if (!GuardNode(*children_[i])) return false;
      any = true;
    }
    return any;
  }

 private:
  // A Selector running a later branch gives every earlier re-checked branch
  // the first word: the first whose guard holds interrupts the running one
  // and the walk starts again there.
  void Recheck() {
    if (current_ >= children_.size() || children_[current_]->Status() != NodeStatus::Running) return;
    for (std::size_t i = 0; i < current_; ++i) {
      if (!def_.children[i].recheck || !GuardNode(*children_[i])) continue;
      ResetNode(*children_[current_]);
      current_ = i;
      return;
    }
  }

  NodeStatus stopOn_;
  std::size_t current_ = 0;
  // One past the furthest child ticked or guard-checked since the last reset.
  std::size_t entered_ = 0;
  bool hasRecheck_ = false;
};

class ParallelNode : public NodeBase {
 public:
  using NodeBase::NodeBase;

 protected:
  NodeStatus OnTick() override {
    bool allDone = true;
    for (auto& child : children_) {
      if (Finished(child->Status())) continue;
      NodeStatus s = TickNode(*child);
      if (s == NodeStatus::Failure) {
        for (auto& other : children_) {
          if (other->Status() == NodeStatus::Running) ResetNode(*other);
        }
        return NodeStatus::Failure;
      }
      if (s == NodeStatus::Running) allDone = false;
      if (run_.interrupted) return NodeStatus::Running;
    }
    return allDone ? NodeStatus::Success : NodeStatus::Running;
  }
};

class RepeatNode : public NodeBase {
 public:
  using NodeBase::NodeBase;

 protected:
  NodeStatus OnTick() override {
    // A finished child starts its next run here, on the tick after it ended,
    // so an instant child cannot spin within one frame.
    NodeStatus s = TickNode(*children_[0]);
    if (s == NodeStatus::Running) return s;
    ++runs_;
    if (def_.repeatCount > 0 && runs_ >= def_.repeatCount) return s;
    return NodeStatus::Running;
  }

  void OnReset() override {
    runs_ = 0;
    NodeBase::OnReset();
  }

 private:
  int runs_ = 0;
};

class UntilFailureNode : public NodeBase {
 public:
  using NodeBase::NodeBase;

 protected:
  NodeStatus OnTick() override {
    NodeStatus s = TickNode(*children_[0]);
    return s == NodeStatus::Failure ? NodeStatus::Success : NodeStatus::Running;
  }
};

class InvertNode : public NodeBase {
 public:
  using NodeBase::NodeBase;

 protected:
  bool OnGuard() override { return !GuardNode(*children_[0]); }

  NodeStatus OnTick() override {
    NodeStatus s = TickNode(*children_[0]);
    if (s == NodeStatus::Success) return NodeStatus::Failure;
    if (s == NodeStatus::Failure) return NodeStatus::Success;
    return s;
  }
};

class ConditionNode : public NodeBase {
 public:
  ConditionNode(const GraphAsset::Node& def, RunState& run, std::unique_ptr<ConditionTaskBase> task, bool hasAgent)
      : NodeBase(def, run), task_(std::move(task)), hasAgent_(hasAgent) {}

 protected:
  NodeStatus OnTick() override {
    if (!hasAgent_) {
      WarnOnce("task '" + def_.task + "' needs an agent the owner does not offer");
      return NodeStatus::Failure;
    }
    bool& enabled = TaskAccess::Enabled(*task_);
    if (!enabled) {
      enabled = true;
      task_->OnEnable();
    }
    return ToStatus(task_->OnCheck());
  }

  bool OnGuard() override { return OnTick() == NodeStatus::Success; }

  void OnReset() override {
    bool& enabled = TaskAccess::Enabled(*task_);
    if (enabled) {
      enabled = false;
      task_->OnDisable();
    }
  }

 private:
  std::unique_ptr<ConditionTaskBase> task_;
  bool hasAgent_;
};

class ActionNode : public NodeBase {
 public:
  ActionNode(const GraphAsset::Node& def, RunState& run, std::unique_ptr<ActionTaskBase> task, bool hasAgent)
      : NodeBase(def, run), task_(std::move(task)), hasAgent_(hasAgent) {}

 protected:
  NodeStatus OnTick() override {
    ActionTaskBase& task = *task_;
    bool& running = TaskAccess::Running(task);
    if (!running && Status() == NodeStatus::Running) {
      // The task ended itself between ticks (from a late update or a callback).
      return ToStatus(TaskAccess::Succeeded(task));
    }
    if (!running) {
      if (!hasAgent_) {
        WarnOnce("task '" + def_.task + "' needs an agent the owner does not offer");
        return NodeStatus::Failure;
      }
      bool& initialized = TaskAccess::Initialized(task);
      if (!initialized) {
        if (std::optional<std::string> error = task.OnInit()) {
          WarnOnce("task '" + def_.task + "' could not start: " + (error->empty() ? "no reason given" : *error));
          return NodeStatus::Failure;
        }
        initialized = true;
      }
      TaskAccess::Start(task);
      task.OnExecute();
      if (!running) return ToStatus(TaskAccess::Succeeded(task));
      if (run_.interrupted) return NodeStatus::Running;
    } else {
      TaskAccess::AddElapsed(task, run_.deltaTime);
    }
    task.OnUpdate();
    if (!running) return ToStatus(TaskAccess::Succeeded(task));
    return NodeStatus::Running;
  }

  void OnReset() override {
    bool& running = TaskAccess::Running(*task_);
    if (running) {
      running = false;
      task_->OnStop();
    }
  }

 private:
  std::unique_ptr<ActionTaskBase> task_;
  bool hasAgent_;
};

std::unique_ptr<GraphNode> CreateLeaf(const GraphAsset::Node& def, BehaviourGraph& graph, Blackboard& blackboard,
                                      const Agents& agents, RunState& run) {
  std::unique_ptr<Task> task = def.create();
  TaskAccess::Attach(*task, graph);
  TaskParams specs;
  task->DeclareParams(specs);
  for (const GraphAsset::Param& p : def.params) {
    const ParamSpec* spec = specs.Find(p.name);
    if (!spec) continue;  // the asset was checked against the same declarations
    if (p.bound) {
      spec->bind(blackboard.Find(p.variable));
    } else {
      spec->setLiteral(p.literal);
    }
  }
  bool hasAgent = TaskAccess::BindAgent(*task, agents);
  if (def.taskKind == TaskKind::Condition) {
    std::unique_ptr<ConditionTaskBase> condition(static_cast<ConditionTaskBase*>(task.release()));
    return std::make_unique<ConditionNode>(def, run, std::move(condition), hasAgent);
  }
  std::unique_ptr<ActionTaskBase> action(static_cast<ActionTaskBase*>(task.release()));
  return std::make_unique<ActionNode>(def, run, std::move(action), hasAgent);
}

}  // namespace

std::unique_ptr<GraphNode> CreateNodes(const GraphAsset::Node& def, BehaviourGraph& graph, Blackboard& blackboard,
                                       const Agents& agents, RunState& run) {
  if (def.kind == NodeKind::Task) return CreateLeaf(def, graph, blackboard, agents, run);
  NodeList children;
  for (const GraphAsset::Node& child : def.children) {
    children.push_back(CreateNodes(child, graph, blackboard, agents, run));
  }
  switch (def.kind) {
    case NodeKind::Sequence:
      return std::make_unique<OrderedNode>(def, run, std::move(children), NodeStatus::Failure);
    case NodeKind::Selector:
      return std::make_unique<OrderedNode>(def, run, std::move(children), NodeStatus::Success);
    case NodeKind::Parallel: return std::make_unique<ParallelNode>(def, run, std::move(children));
    case NodeKind::Repeat: return std::make_unique<RepeatNode>(def, run, std::move(children));
    case NodeKind::Invert: return std::make_unique<InvertNode>(def, run, std::move(children));
    case NodeKind::UntilFailure: return std::make_unique<UntilFailureNode>(def, run, std::move(children));
    case NodeKind::Task: break;
  }
  return nullptr;
}

}  // namespace behaviour_internal
}  // namespace qm
