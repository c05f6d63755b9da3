// A behaviour graph as authored: variables and a tree of nodes naming task types
// and their parameters. Built in code with the factories below or read from a
// graph file (graph_loader.h); GraphAsset checks it before anything runs it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour/blackboard.h"
#include "engine/behaviour/task_params.h"

namespace qm {

enum class NodeKind { Sequence, Selector, Parallel, Repeat, Invert, UntilFailure, Task };

struct ParamDef {
  std::string name;
  ParamValue value;
};

struct NodeDef {
  NodeKind kind = NodeKind::Sequence;
  std::string tag;
  std::string task;             // Task: the registered type name
  std::vector<ParamDef> params; // Task
  int repeatCount = 0;          // Repeat: runs of the child, 0 = forever
  // A Selector's child whose leading conditions are checked again on every
  // tick while a later sibling runs; when they all hold, that sibling is
  // interrupted (its running action stops) and this branch runs instead.
  bool recheck = false;
  std::vector<NodeDef> children;

  // Runs children in order until one fails.
  static NodeDef Sequence(std::vector<NodeDef> children);
  // Runs children in order until one succeeds.
  static NodeDef Selector(std::vector<NodeDef> children);
  // Ticks every unfinished child each frame; fails as soon as one fails
  // (interrupting the others) and succeeds once all have succeeded.
  static NodeDef Parallel(std::vector<NodeDef> children);
  // Runs the child `count` times (one new run per tick at most) and reports the
  // last run's result; `count` 0 repeats forever.
  static NodeDef Repeat(NodeDef child, int count = 0);
  static NodeDef Invert(NodeDef child);
  // Runs the child again after each success; succeeds when it fails.
  static NodeDef UntilFailure(NodeDef child);
  static NodeDef Task(std::string type, std::vector<ParamDef> params = {});

  NodeDef Tagged(std::string nodeTag) && {
    tag = std::move(nodeTag);
    return std::move(*this);
  }
  NodeDef Rechecked() && {
    recheck = true;
    return std::move(*this);
  }
};

struct VariableDef {
  std::string name;
  VariableValue value;
};

struct GraphDefinition {
  std::string name;  // the file path or a code name; starts every error text
  std::vector<VariableDef> variables;
  NodeDef root;
};

std::string_view NodeKindName(NodeKind kind);

}  // namespace qm
