// Builds and runs the nodes of one graph instance (composites, decorators and
// task leaves) from a checked asset. Used by BehaviourGraph only.
#pragma once

#include <memory>
#include <string_view>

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
// resolved) and the nodes above them; the root comes first.
std::unique_ptr<GraphNode[]> CreateNodes(const GraphAsset::Node& root, BehaviourGraph& graph, Blackboard& blackboard,
                                         const Agents& agents);

// Ticks `node` once. A node that finished its last run starts a new one.
NodeStatus TickNode(GraphNode& node, RunState& run);
// Interrupts what runs below (running actions stop, conditions disable) and
// returns the subtree to Resting.
void ResetNode(GraphNode& node);
// The first node with `tag` in `node`'s subtree, depth first; null when none.
GraphNode* FindNode(GraphNode& node, std::string_view tag);

}  // namespace behaviour_internal
}  // namespace qm
