// Builds the running nodes of one graph instance (composites, decorators and
// task leaves) from a checked asset. Used by BehaviourGraph only.
#pragma once

#include <memory>

#include "engine/behaviour/graph_asset.h"
#include "engine/behaviour/graph_node.h"

namespace qm {

class Agents;
class BehaviourGraph;
class Blackboard;

namespace behaviour_internal {

// Frame state every node of one instance reads.
struct RunState {
  const std::string* graphName = nullptr;
  float deltaTime = 0;
  // Set when the graph is stopped or paused mid-tick: composites stop walking
  // their children so nothing more runs this tick.
  bool interrupted = false;
};

// Creates the tasks (parameters applied and bound to `blackboard`, agents
// resolved) and the nodes above them.
std::unique_ptr<GraphNode> CreateNodes(const GraphAsset::Node& def, BehaviourGraph& graph, Blackboard& blackboard,
                                       const Agents& agents, RunState& run);

}  // namespace behaviour_internal
}  // namespace qm
