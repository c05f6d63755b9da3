/*
 * Checks an authored GraphDefinition against a TaskRegistry and copies it into an immutable
 * GraphAsset, stopping at the first fault. Build runs the variables first and then walks the tree
 * from the root, so that by the time a task parameter is bound, variable names are known to be
 * present and unique. The walk fills the asset's nodes in step with the definition's nodes and
 * gives each one its path, which errors use to say where the fault is. Parents judge a re-checked
 * child only after that child has been checked itself.
 */
#include "engine/behaviour/graph_asset.h"

#include <optional>

namespace qm {

// An empty node drops its part, so a fault outside the tree reads "graph: message".
std::string GraphError::ToString() const {
  std::string text = graph;
  if (!node.empty()) text += ": " + node;
  text += ": " + message;
  return text;
}

namespace {

// Lives for one Build call: it holds references to the definition and registry, so both must
// outlast it.
class Checker {
 public:
  Checker(const GraphDefinition& def, const TaskRegistry& registry) : def_(def), registry_(registry) {}

  // `out` holds just the variables accepted so far, so comparing with it finds a repeat at its
  // second declaration.
  std::optional<GraphError> CheckVariables(std::vector<VariableDef>& out) {
    for (const VariableDef& v : def_.variables) {
      if (v.name.empty()) return Error("", "a variable has no name");
      for (const VariableDef& seen : out) {
        if (seen.name == v.name) return Error("", "variable '" + v.name + "' is declared twice");
      }
      out.push_back(v);
    }
    return std::nullopt;
  }

  // Copies the fields common to all kinds, then applies the rules of the kind and recurses. On an
  // error `out` is left partly filled, which is harmless because Build then drops the whole asset.
  std::optional<GraphError> CheckNode(const NodeDef& def, std::string path, GraphAsset::Node& out) {
    out.kind = def.kind;
    out.tag = def.tag;
    out.path = path;
    out.repeatCount = def.repeatCount;
    out.recheck = def.recheck;
    switch (def.kind) {
      case NodeKind::Sequence:
      case NodeKind::Selector:
      case NodeKind::Parallel:
        if (def.children.empty()) return Error(path, std::string(NodeKindName(def.kind)) + " has no children");
        // Sized before the recursion, so each child is filled in place and the references handed
        // down stay valid.
        out.children.resize(def.children.size());
        for (std::size_t i = 0; i < def.children.size(); ++i) {
          std::string childPath = path + ".children[" + std::to_string(i) + "]";
          if (auto e = CheckNode(def.children[i], childPath, out.children[i])) return e;
          // Must follow the child's own CheckNode: the guard test reads the taskKind and children
          // that call fills in.
          if (def.children[i].recheck) {
            if (auto e = CheckRechecked(def.kind, out.children[i], childPath)) return e;
          }
        }
        return std::nullopt;
      case NodeKind::Repeat:
      case NodeKind::Invert:
      case NodeKind::UntilFailure:
        if (def.children.size() != 1) {
          return Error(path, std::string(NodeKindName(def.kind)) + " needs exactly one child");
        }
        // Code-built graphs can carry any int here: 0 passes as forever, -1 is refused.
        if (def.kind == NodeKind::Repeat && def.repeatCount < 0) {
          return Error(path, "Repeat count must be 0 (forever) or more");
        }
        if (def.children[0].recheck) return Error(path + ".child", "only a Selector's child can be re-checked");
        out.children.resize(1);
        return CheckNode(def.children[0], path + ".child", out.children[0]);
      case NodeKind::Task:
        return CheckTask(def, path, out);
    }
    return Error(path, "unknown node kind");
  }

 private:
  // A re-checked branch sits in a Selector and leads with at least one
  // condition: those leading conditions are what the Selector checks again.
  std::optional<GraphError> CheckRechecked(NodeKind parent, const GraphAsset::Node& branch, const std::string& path) {
    if (parent != NodeKind::Selector) return Error(path, "only a Selector's child can be re-checked");
    // One leading condition is enough here; NodeBuilder later counts how many follow it in a row.
    // Reading children[0] relies on CheckNode having refused an empty Sequence already.
    bool leads = GraphAsset::IsGuardCondition(branch) ||
                 (branch.kind == NodeKind::Sequence && GraphAsset::IsGuardCondition(branch.children[0]));
    if (!leads) {
      return Error(path, "a re-checked branch must be a condition or a Sequence that starts with one");
    }
    return std::nullopt;
  }

  // Resolves the task type, checks each given parameter against the declared ones, then looks for
  // required ones that were not given.
  std::optional<GraphError> CheckTask(const NodeDef& def, const std::string& path, GraphAsset::Node& out) {
    const TaskRegistry::Entry* entry = registry_.Find(def.task);
    if (!entry) return Error(path, "unknown task '" + def.task + "'");
    out.task = def.task;
    out.taskKind = entry->kind;
    out.create = entry->create;

    // A throwaway instance tells what the task declares.
    std::unique_ptr<Task> probe = entry->create();
    // NodeBuilder declares again on every real task and skips names it does not find, so
    // DeclareParams must declare the same parameters for each instance.
    TaskParams specs;
    probe->DeclareParams(specs);
    const std::string where = "task '" + def.task + "': ";

    for (std::size_t i = 0; i < def.params.size(); ++i) {
      const ParamDef& given = def.params[i];
      for (std::size_t j = 0; j < i; ++j) {
        if (def.params[j].name == given.name) return Error(path, where + "parameter '" + given.name + "' given twice");
      }
      const ParamSpec* spec = specs.Find(given.name);
      if (!spec) return Error(path, where + "unknown parameter '" + given.name + "'");

      GraphAsset::Param param;
      param.name = given.name;
      if (given.value.IsBound()) {
        const std::string& var = *given.value.variable;
        if (!spec->bindable) {
          return Error(path, where + "parameter '" + given.name + "' is a plain field and cannot be bound");
        }
        const VariableDef* declared = FindVariable(var);
        if (!declared) {
          return Error(path, where + "parameter '" + given.name + "' is bound to undeclared variable '" + var + "'");
        }
        // The variant index is used as the VariableType, so the alternatives of VariableValue must
        // keep the enum's order. A binding needs the exact type: a float parameter cannot be bound
        // to an int variable.
        auto type = static_cast<VariableType>(declared->value.index());
        if (type != spec->type) {
          return Error(path, where + "parameter '" + given.name + "' wants " +
                                 std::string(VariableTypeName(spec->type)) + " but variable '" + var + "' is " +
                                 std::string(VariableTypeName(type)));
        }
        param.variable = var;
        param.bound = true;
      } else if (auto e = ConvertParamLiteral(*spec, given.value.literal, param.literal)) {
        return Error(path, where + *e);
      }
      out.params.push_back(std::move(param));
    }

    // Names alone are compared, so a bound parameter counts as given just like a literal.
    for (const ParamSpec& spec : specs.Specs()) {
      if (!spec.required) continue;
      bool found = false;
      for (const ParamDef& given : def.params) found = found || given.name == spec.name;
      if (!found) return Error(path, where + "missing parameter '" + spec.name + "'");
    }
    return std::nullopt;
  }

  const VariableDef* FindVariable(const std::string& name) const {
    for (const VariableDef& v : def_.variables) {
      if (v.name == name) return &v;
    }
    return nullptr;
  }

  GraphError Error(std::string node, std::string message) const {
    return GraphError{def_.name, std::move(node), std::move(message)};
  }

  const GraphDefinition& def_;
  const TaskRegistry& registry_;
};

}  // namespace

// Looks through any depth of Invert: Invert(Invert(condition)) is a guard, Invert(Sequence) is
// not. The empty test keeps it usable on nodes that have not been checked.
bool GraphAsset::IsGuardCondition(const Node& node) {
  if (node.kind == NodeKind::Task) return node.taskKind == TaskKind::Condition;
  return node.kind == NodeKind::Invert && !node.children.empty() && IsGuardCondition(node.children[0]);
}

// The asset stays local and writable until every check has passed; on a fault the caller gets a
// null asset and the error.
GraphAssetResult GraphAsset::Build(const GraphDefinition& definition, const TaskRegistry& registry) {
  GraphAssetResult result;
  auto asset = std::make_shared<GraphAsset>();
  asset->name_ = definition.name;
  Checker checker(definition, registry);
  if (auto e = checker.CheckVariables(asset->variables_)) {
    result.error = std::move(*e);
    return result;
  }
  if (auto e = checker.CheckNode(definition.root, "root", asset->root_)) {
    result.error = std::move(*e);
    return result;
  }
  result.asset = std::move(asset);
  return result;
}

}  // namespace qm
