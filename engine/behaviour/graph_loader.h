// Reads behaviour graph files (content/graphs/*.json) into checked assets.
//
//   { "variables": { "range": { "type": "float", "value": 3 },
//                    "target": { "type": "object" } },
//     "root": { "type": "Sequence", "tag": "Main", "children": [
//       { "task": "CheckDistanceCondition",
//         "params": { "checkType": "LessOrEqual", "distance": { "var": "range" } } },
//       { "type": "Repeat", "count": 2, "child": { "task": "Wait" } } ] } }
//
// Node types: Sequence, Selector, Parallel (children), Repeat (child, count;
// no count = forever), Invert, UntilFailure (child). Variable types: bool, int,
// float, string, vector2, vector3 ([x, y, z]), object (always starts empty).
//
// A re-checked branch: a Selector's child with "recheck": true, which is a
// condition or a Sequence that starts with conditions (a condition or an
// Invert of one). While a later branch of that Selector runs, the leading
// conditions of every earlier re-checked branch are checked again at each
// tick; when all of one's hold, the running branch is interrupted (its
// running action's stop runs) and the re-checked branch runs in the same
// tick. Priority is the children's order:
//
//   { "type": "Selector", "children": [
//     { "type": "Sequence", "recheck": true, "children": [
//       { "task": "CheckDeadCondition" }, { "task": "UnitEventAction", ... } ] },
//     { "task": "MoveTargetAction", ... } ] }
//
// "recheck" anywhere else, or on a branch that does not start with a
// condition, is refused at load naming the node, as is a task name the
// registry does not know.
#pragma once

#include <string>
#include <string_view>

#include "engine/behaviour/graph_asset.h"
#include "engine/behaviour/task_registry.h"

namespace qm {

class JsonValue;

struct GraphDefinitionResult {
  GraphDefinition definition;
  bool ok = false;
  GraphError error;

  explicit operator bool() const { return ok; }
};

// The file's structure only; task names and parameters are checked by
// GraphAsset::Build. `name` starts every error text.
GraphDefinitionResult ReadGraphDefinition(std::string_view name, const JsonValue& json);

// Parse, read and check; a failure is logged once and returned.
GraphAssetResult ParseGraphAsset(std::string_view name, std::string_view jsonText, const TaskRegistry& registry);
GraphAssetResult LoadGraphAsset(const std::string& path, const TaskRegistry& registry);

}  // namespace qm
