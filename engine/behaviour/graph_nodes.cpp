#include "engine/behaviour/graph_nodes.h"

#include <algorithm>
#include <vector>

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

GraphNode::~GraphNode() = default;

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

NodeStatus ToStatus(bool success) { return success ? NodeStatus::Success : NodeStatus::Failure; }

bool Finished(NodeStatus s) { return s == NodeStatus::Success || s == NodeStatus::Failure; }

}  // namespace

// Each step of a node stays its own small function: inlined into one another
// through the recursion they grow into a few large frames that cost more than
// the calls they save.
#define QM_NODE_STEP [[gnu::noinline]]

struct NodeRunner {
  using Kind = GraphNode::Kind;

  static NodeStatus Tick(GraphNode& node, RunState& run) {
    if (Finished(node.status_)) Reset(node);
    node.status_ = OnTick(node, run);
    return node.status_;
  }

  static void Reset(GraphNode& node) {
    // A resting node has nothing running below it: its children only run while
    // it is ticked, and resets always reach the whole subtree.
    if (node.status_ == NodeStatus::Resting) return;
    OnReset(node);
    node.status_ = NodeStatus::Resting;
  }

  // Checks `node`'s guard and leaves the node finished with that result, so
  // the conditions the check enabled are disabled by the next reset.
  static bool Guard(GraphNode& node, RunState& run) {
    bool held = OnGuard(node, run);
    node.status_ = held ? NodeStatus::Success : NodeStatus::Failure;
    return held;
  }

  static GraphNode* Find(GraphNode& node, std::string_view tag) {
    if (*node.tag_ == tag) return &node;
    for (uint32_t i = 0; i < node.childCount_; ++i) {
      if (GraphNode* found = Find(node.children_[i], tag)) return found;
    }
    return nullptr;
  }

 private:
  static NodeStatus OnTick(GraphNode& node, RunState& run) {
    switch (node.kind_) {
      case Kind::Sequence: return TickOrdered(node, run, NodeStatus::Failure);
      case Kind::Selector: return TickOrdered(node, run, NodeStatus::Success);
      case Kind::Parallel: return TickParallel(node, run);
      case Kind::Repeat: return TickRepeat(node, run);
      case Kind::Invert: return TickInvert(node, run);
      case Kind::UntilFailure: return TickUntilFailure(node, run);
      case Kind::Condition: return TickCondition(node, run);
      case Kind::Action: return TickAction(node, run);
    }
    return NodeStatus::Failure;
  }

  static void OnReset(GraphNode& node) {
    switch (node.kind_) {
      case Kind::Sequence:
      case Kind::Selector: ResetOrdered(node); return;
      case Kind::Repeat: node.runs_ = 0; break;
      case Kind::Condition: ResetCondition(node); return;
      case Kind::Action: ResetAction(node); return;
      case Kind::Parallel:
      case Kind::Invert:
      case Kind::UntilFailure: break;
    }
    ResetChildren(node);
  }

  // Latest first, so a running action stops before the conditions that led to it disable.
  QM_NODE_STEP static void ResetChildren(GraphNode& node) {
    for (uint32_t i = node.childCount_; i-- > 0;) Reset(node.children_[i]);
  }

  // Latest first, as every node resets; children past the furthest one
  // entered since the last reset are resting already and are not visited.
  QM_NODE_STEP static void ResetOrdered(GraphNode& node) {
    for (uint32_t i = node.entered_; i-- > 0;) Reset(node.children_[i]);
    node.current_ = 0;
    node.entered_ = 0;
  }

  QM_NODE_STEP static void ResetCondition(GraphNode& node) {
    auto& task = static_cast<ConditionTaskBase&>(*node.task_);
    bool& enabled = TaskAccess::Enabled(task);
    if (enabled) {
      enabled = false;
      task.OnDisable();
    }
  }

  QM_NODE_STEP static void ResetAction(GraphNode& node) {
    auto& task = static_cast<ActionTaskBase&>(*node.task_);
    bool& running = TaskAccess::Running(task);
    if (running) {
      running = false;
      task.OnStop();
    }
  }

  // Whether the node's leading conditions hold now (a re-checked branch's
  // guard, checked without running the branch); false for nodes without any.
  static bool OnGuard(GraphNode& node, RunState& run) {
    switch (node.kind_) {
      case Kind::Sequence:
      case Kind::Selector: return GuardOrdered(node, run);
      case Kind::Invert: return !Guard(node.children_[0], run);
      case Kind::Condition: return TickCondition(node, run) == NodeStatus::Success;
      case Kind::Parallel:
      case Kind::Repeat:
      case Kind::UntilFailure:
      case Kind::Action: return false;
    }
    return false;
  }

  // A Sequence's guard: its leading conditions, all of which must hold.
  QM_NODE_STEP static bool GuardOrdered(GraphNode& node, RunState& run) {
    bool any = false;
    for (uint32_t i = 0; i < node.leadingGuards_; ++i) {
      node.entered_ = std::max(node.entered_, i + 1);
      if (!Guard(node.children_[i], run)) return false;
      any = true;
    }
    return any;
  }

  // Sequence and selector: walk the children from the running one; `stopOn` is
  // the child result that ends the walk and becomes the node's result.
  QM_NODE_STEP static NodeStatus TickOrdered(GraphNode& node, RunState& run, NodeStatus stopOn) {
    if (node.hasRecheck_) Recheck(node, run);
    while (node.current_ < node.childCount_) {
      node.entered_ = std::max(node.entered_, node.current_ + 1);
      NodeStatus s = Tick(node.children_[node.current_], run);
      if (s == NodeStatus::Running || s == stopOn) return s;
      ++node.current_;
      if (run.interrupted) return NodeStatus::Running;
    }
    return stopOn == NodeStatus::Failure ? NodeStatus::Success : NodeStatus::Failure;
  }

  // A Selector running a later branch gives every earlier re-checked branch
  // the first word: the first whose guard holds interrupts the running one
  // and the walk starts again there.
  QM_NODE_STEP static void Recheck(GraphNode& node, RunState& run) {
    if (node.current_ >= node.childCount_ || node.children_[node.current_].status_ != NodeStatus::Running) return;
    for (uint32_t i = 0; i < node.current_; ++i) {
      if (!node.children_[i].recheck_ || !Guard(node.children_[i], run)) continue;
      Reset(node.children_[node.current_]);
      node.current_ = i;
      return;
    }
  }

  QM_NODE_STEP static NodeStatus TickParallel(GraphNode& node, RunState& run) {
    bool allDone = true;
    for (uint32_t i = 0; i < node.childCount_; ++i) {
      GraphNode& child = node.children_[i];
      if (Finished(child.status_)) continue;
      NodeStatus s = Tick(child, run);
      if (s == NodeStatus::Failure) {
        for (uint32_t j = 0; j < node.childCount_; ++j) {
          if (node.children_[j].status_ == NodeStatus::Running) Reset(node.children_[j]);
        }
        return NodeStatus::Failure;
      }
      if (s == NodeStatus::Running) allDone = false;
      if (run.interrupted) return NodeStatus::Running;
    }
    return allDone ? NodeStatus::Success : NodeStatus::Running;
  }

  QM_NODE_STEP static NodeStatus TickInvert(GraphNode& node, RunState& run) {
    NodeStatus s = Tick(node.children_[0], run);
    if (s == NodeStatus::Success) return NodeStatus::Failure;
    if (s == NodeStatus::Failure) return NodeStatus::Success;
    return s;
  }

  QM_NODE_STEP static NodeStatus TickUntilFailure(GraphNode& node, RunState& run) {
    return Tick(node.children_[0], run) == NodeStatus::Failure ? NodeStatus::Success : NodeStatus::Running;
  }

  QM_NODE_STEP static NodeStatus TickRepeat(GraphNode& node, RunState& run) {
    // A finished child starts its next run here, on the tick after it ended,
    // so an instant child cannot spin within one frame.
    NodeStatus s = Tick(node.children_[0], run);
    if (s == NodeStatus::Running) return s;
    ++node.runs_;
    if (node.repeatCount_ > 0 && node.runs_ >= node.repeatCount_) return s;
    return NodeStatus::Running;
  }

  static void WarnOnce(const GraphNode& node, const RunState& run, const std::string& text) {
    std::string full = *run.graphName + ": " + *node.path_ + ": " + text;
    Log::WarnOnce(full, full);
  }

  static void WarnNoAgent(const GraphNode& node, const RunState& run) {
    WarnOnce(node, run, "task '" + *node.taskName_ + "' needs an agent the owner does not offer");
  }

  QM_NODE_STEP static NodeStatus TickCondition(GraphNode& node, RunState& run) {
    if (!node.hasAgent_) {
      WarnNoAgent(node, run);
      return NodeStatus::Failure;
    }
    auto& task = static_cast<ConditionTaskBase&>(*node.task_);
    bool& enabled = TaskAccess::Enabled(task);
    if (!enabled) {
      enabled = true;
      task.OnEnable();
    }
    return ToStatus(task.OnCheck());
  }

  QM_NODE_STEP static NodeStatus TickAction(GraphNode& node, RunState& run) {
    auto& task = static_cast<ActionTaskBase&>(*node.task_);
    bool& running = TaskAccess::Running(task);
    if (!running && node.status_ == NodeStatus::Running) {
      // The task ended itself between ticks (from a late update or a callback).
      return ToStatus(TaskAccess::Succeeded(task));
    }
    if (!running) {
      if (!node.hasAgent_) {
        WarnNoAgent(node, run);
        return NodeStatus::Failure;
      }
      bool& initialized = TaskAccess::Initialized(task);
      if (!initialized) {
        if (std::optional<std::string> error = task.OnInit()) {
          WarnOnce(node, run,
                   "task '" + *node.taskName_ + "' could not start: " + (error->empty() ? "no reason given" : *error));
          return NodeStatus::Failure;
        }
        initialized = true;
      }
      TaskAccess::Start(task);
      task.OnExecute();
      if (!running) return ToStatus(TaskAccess::Succeeded(task));
      if (run.interrupted) return NodeStatus::Running;
    } else {
      TaskAccess::AddElapsed(task, run.deltaTime);
    }
    task.OnUpdate();
    if (!running) return ToStatus(TaskAccess::Succeeded(task));
    return NodeStatus::Running;
  }
};

struct NodeBuilder {
  NodeBuilder(BehaviourGraph& graph, Blackboard& blackboard, const Agents& agents)
      : graph(graph), blackboard(blackboard), agents(agents) {}

  std::unique_ptr<GraphNode[]> Build(const GraphAsset::Node& root) {
    // Breadth first, so each node's children sit side by side.
    std::vector<const GraphAsset::Node*> defs{&root};
    for (std::size_t i = 0; i < defs.size(); ++i)
      for (const GraphAsset::Node& child : defs[i]->children) defs.push_back(&child);
    std::unique_ptr<GraphNode[]> nodes(new GraphNode[defs.size()]);
    std::size_t next = 1;
    for (std::size_t i = 0; i < defs.size(); ++i) {
      GraphNode& node = nodes[i];
      node.children_ = defs[i]->children.empty() ? nullptr : &nodes[next];
      node.childCount_ = uint32_t(defs[i]->children.size());
      next += defs[i]->children.size();
    }
    // Tasks are made depth first, in the order the tree reads.
    Fill(*defs[0], nodes[0]);
    return nodes;
  }

 private:
  void Fill(const GraphAsset::Node& def, GraphNode& node) {
    node.tag_ = &def.tag;
    node.path_ = &def.path;
    node.taskName_ = &def.task;
    node.repeatCount_ = def.repeatCount;
    node.recheck_ = def.recheck;
    switch (def.kind) {
      case NodeKind::Sequence: node.kind_ = GraphNode::Kind::Sequence; break;
      case NodeKind::Selector: node.kind_ = GraphNode::Kind::Selector; break;
      case NodeKind::Parallel: node.kind_ = GraphNode::Kind::Parallel; break;
      case NodeKind::Repeat: node.kind_ = GraphNode::Kind::Repeat; break;
      case NodeKind::Invert: node.kind_ = GraphNode::Kind::Invert; break;
      case NodeKind::UntilFailure: node.kind_ = GraphNode::Kind::UntilFailure; break;
      case NodeKind::Task: FillLeaf(def, node); return;
    }
    for (std::size_t i = 0; i < def.children.size(); ++i) {
      const GraphAsset::Node& child = def.children[i];
      node.hasRecheck_ = node.hasRecheck_ || child.recheck;
      if (node.leadingGuards_ == i && GraphAsset::IsGuardCondition(child)) ++node.leadingGuards_;
      Fill(child, node.children_[i]);
    }
  }

  void FillLeaf(const GraphAsset::Node& def, GraphNode& node) {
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
    node.hasAgent_ = TaskAccess::BindAgent(*task, agents);
    node.kind_ = def.taskKind == TaskKind::Condition ? GraphNode::Kind::Condition : GraphNode::Kind::Action;
    node.task_ = std::move(task);
  }

  BehaviourGraph& graph;
  Blackboard& blackboard;
  const Agents& agents;
};

std::unique_ptr<GraphNode[]> CreateNodes(const GraphAsset::Node& root, BehaviourGraph& graph, Blackboard& blackboard,
                                         const Agents& agents) {
  return NodeBuilder(graph, blackboard, agents).Build(root);
}

NodeStatus TickNode(GraphNode& node, RunState& run) { return NodeRunner::Tick(node, run); }

void ResetNode(GraphNode& node) { NodeRunner::Reset(node); }

GraphNode* FindNode(GraphNode& node, std::string_view tag) { return NodeRunner::Find(node, tag); }

}  // namespace behaviour_internal
}  // namespace qm
