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
