// One node of a running graph, as the graph's owner and tests see it: its tag,
// its place in the tree and the status of its current run.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Resting: not run since the last reset (or never).
enum class NodeStatus { Resting, Running, Success, Failure };

std::string_view NodeStatusName(NodeStatus status);

class GraphNode {
 public:
  GraphNode(const GraphNode&) = delete;
  GraphNode& operator=(const GraphNode&) = delete;
  virtual ~GraphNode() = default;

  const std::string& Tag() const { return *tag_; }
  // The node's place in the tree, as graph errors name it ("root.children[1]").
  const std::string& Path() const { return *path_; }
  NodeStatus Status() const { return status_; }
  std::span<const std::unique_ptr<GraphNode>> Children() const { return children_; }

 protected:
  GraphNode(const std::string& tag, const std::string& path) : tag_(&tag), path_(&path) {}

  // Ticks this node once. A node that finished its last run starts a new one.
  NodeStatus Tick();
  // Interrupts what runs below (running actions stop, conditions disable) and
  // returns the subtree to Resting.
  void Reset();

  virtual NodeStatus OnTick() = 0;
  // By default resets the children, latest first.
  virtual void OnReset();
  // Whether this node's leading conditions hold now (a re-checked branch's
  // guard, checked without running the branch); false for nodes without any.
  virtual bool OnGuard() { return false; }

  // For subclasses driving their children.
  static NodeStatus TickNode(GraphNode& node) { return node.Tick(); }
  static void ResetNode(GraphNode& node) { node.Reset(); }
  // Checks `node`'s guard and leaves the node finished with that result, so
  // the conditions the check enabled are disabled by the next reset.
  static bool GuardNode(GraphNode& node) {
    bool held = node.OnGuard();
    node.status_ = held ? NodeStatus::Success : NodeStatus::Failure;
    return held;
  }

  std::vector<std::unique_ptr<GraphNode>> children_;

 private:
  friend class BehaviourGraph;

  // Owned by the shared asset, which the graph keeps alive.
  const std::string* tag_;
  const std::string* path_;
  NodeStatus status_ = NodeStatus::Resting;
};

}  // namespace qm
