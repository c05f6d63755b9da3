// One node of a running graph, as the graph's owner and tests see it: its tag,
// its place in the tree and the status of its current run.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qm {

class Task;

namespace behaviour_internal {
struct NodeRunner;
struct NodeBuilder;
}  // namespace behaviour_internal

// Resting: not run since the last reset (or never).
enum class NodeStatus { Resting, Running, Success, Failure };

std::string_view NodeStatusName(NodeStatus status);

// A graph keeps all its nodes in one array, each node's children side by side,
// and runs them by their kind: a unit's graph is ticked every step, so walking
// it must not chase a heap pointer and a virtual call per node.
class GraphNode {
 public:
  GraphNode(const GraphNode&) = delete;
  GraphNode& operator=(const GraphNode&) = delete;
  ~GraphNode();

  const std::string& Tag() const { return *tag_; }
  // The node's place in the tree, as graph errors name it ("root.children[1]").
  const std::string& Path() const { return *path_; }
  NodeStatus Status() const { return status_; }
  std::span<const GraphNode> Children() const { return {children_, childCount_}; }

 private:
  friend struct behaviour_internal::NodeRunner;
  friend struct behaviour_internal::NodeBuilder;

  enum class Kind : uint8_t { Sequence, Selector, Parallel, Repeat, Invert, UntilFailure, Condition, Action };

  GraphNode() = default;

  // Owned by the shared asset, which the graph keeps alive.
  const std::string* tag_ = nullptr;
  const std::string* path_ = nullptr;
  const std::string* taskName_ = nullptr;
  GraphNode* children_ = nullptr;
  // Task leaves only.
  std::unique_ptr<Task> task_;
  uint32_t childCount_ = 0;
  // Sequences and selectors: the child running, and one past the furthest
  // child ticked or guard-checked since the last reset.
  uint32_t current_ = 0;
  uint32_t entered_ = 0;
  // Sequences and selectors: how many children from the first make the guard.
  uint32_t leadingGuards_ = 0;
  // Repeats: runs finished since the last reset, and the count asked (0: forever).
  int runs_ = 0;
  int repeatCount_ = 0;
  Kind kind_ = Kind::Sequence;
  NodeStatus status_ = NodeStatus::Resting;
  bool recheck_ = false;     // the parent re-checks this branch's guard
  bool hasRecheck_ = false;  // some child is re-checked
  bool hasAgent_ = false;    // task leaves: the owner offers the task's agent
};

}  // namespace qm
