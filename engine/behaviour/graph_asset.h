// A checked, ready-to-run graph: every task type found, every parameter present
// and of the right type, every binding pointing at a declared variable. Loaded
// once and shared by all the owners that run it (each gets its own instance).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour/graph_definition.h"
#include "engine/behaviour/task_registry.h"

namespace qm {

// What is wrong and where: `node` is the node's path in the tree ("root",
// "root.children[1].child"), empty for faults outside the tree.
struct GraphError {
  std::string graph;
  std::string node;
  std::string message;

  // "graph: node: message"
  std::string ToString() const;
};

class GraphAsset;

struct GraphAssetResult {
  std::shared_ptr<const GraphAsset> asset;  // null on error
  GraphError error;

  explicit operator bool() const { return asset != nullptr; }
};

class GraphAsset {
 public:
  // A parameter value after checking: literals are converted to the type the
  // task declared (enums to ints).
  struct Param {
    std::string name;
    ParamLiteral literal;
    std::string variable;
    bool bound = false;
  };

  struct Node {
    NodeKind kind = NodeKind::Sequence;
    std::string tag;
    std::string path;
    int repeatCount = 0;
    bool recheck = false;  // see NodeDef::recheck
    std::vector<Node> children;
    // Task nodes only.
    std::string task;
    TaskKind taskKind = TaskKind::Action;
    std::function<std::unique_ptr<Task>()> create;
    std::vector<Param> params;
  };

  // Checks `definition` against the task types of `registry`. The asset keeps
  // its own copies of the task factories, so the registry may go first.
  static GraphAssetResult Build(const GraphDefinition& definition, const TaskRegistry& registry);

  const std::string& Name() const { return name_; }
  const std::vector<VariableDef>& Variables() const { return variables_; }
  const Node& Root() const { return root_; }

  // A condition leaf, or an Invert of one: what a re-checked branch may lead with.
  static bool IsGuardCondition(const Node& node);

 private:
  std::string name_;
  std::vector<VariableDef> variables_;
  Node root_;
};

}  // namespace qm
