/*
 * Builds NodeDef trees by value, moving children into their parent and leaving fields the kind
 * does not use at their defaults. Nothing is checked here, so a Sequence without children or a
 * negative repeat count can be built and is refused later by GraphAsset::Build.
 */
#include "engine/behaviour/graph_definition.h"

namespace qm {

namespace {

NodeDef Composite(NodeKind kind, std::vector<NodeDef> children) {
  NodeDef n;
  n.kind = kind;
  n.children = std::move(children);
  return n;
}

// Pushes exactly one child, the number GraphAsset::Build demands of a decorator.
NodeDef Decorator(NodeKind kind, NodeDef child) {
  NodeDef n;
  n.kind = kind;
  n.children.push_back(std::move(child));
  return n;
}

}  // namespace

NodeDef NodeDef::Sequence(std::vector<NodeDef> children) { return Composite(NodeKind::Sequence, std::move(children)); }
NodeDef NodeDef::Selector(std::vector<NodeDef> children) { return Composite(NodeKind::Selector, std::move(children)); }
NodeDef NodeDef::Parallel(std::vector<NodeDef> children) { return Composite(NodeKind::Parallel, std::move(children)); }

NodeDef NodeDef::Repeat(NodeDef child, int count) {
  NodeDef n = Decorator(NodeKind::Repeat, std::move(child));
  n.repeatCount = count;
  return n;
}

NodeDef NodeDef::Invert(NodeDef child) { return Decorator(NodeKind::Invert, std::move(child)); }
NodeDef NodeDef::UntilFailure(NodeDef child) { return Decorator(NodeKind::UntilFailure, std::move(child)); }

// The type name is plain text at this point; whether it is registered comes out in Build.
NodeDef NodeDef::Task(std::string type, std::vector<ParamDef> params) {
  NodeDef n;
  n.kind = NodeKind::Task;
  n.task = std::move(type);
  n.params = std::move(params);
  return n;
}

// Used in error texts. "?" is reached only by a value outside the enum.
std::string_view NodeKindName(NodeKind kind) {
  switch (kind) {
    case NodeKind::Sequence: return "Sequence";
    case NodeKind::Selector: return "Selector";
    case NodeKind::Parallel: return "Parallel";
    case NodeKind::Repeat: return "Repeat";
    case NodeKind::Invert: return "Invert";
    case NodeKind::UntilFailure: return "UntilFailure";
    case NodeKind::Task: return "Task";
  }
  return "?";
}

}  // namespace qm
