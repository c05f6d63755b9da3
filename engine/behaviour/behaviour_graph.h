// One running behaviour graph: the instance a unit or turret owns. The owner
// starts, pauses and stops it, ticks it from its update with scaled seconds and
// calls LateUpdate from its late update; the tasks act on the owner's agents.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour/agents.h"
#include "engine/behaviour/blackboard.h"
#include "engine/behaviour/graph_asset.h"
#include "engine/behaviour/graph_node.h"
#include "engine/behaviour/graph_nodes.h"

namespace qm {

// Control calls made by a task while the graph ticks (a unit that dies inside an
// action stops its own graph) take effect when that tick ends; nothing further
// runs in that tick. Destroying a graph runs no task hooks: stop it first.
class BehaviourGraph {
 public:
  // Builds this owner's nodes and tasks; the blackboard starts with the asset's
  // declared values.
  BehaviourGraph(std::shared_ptr<const GraphAsset> asset, Agents agents);
  BehaviourGraph(const BehaviourGraph&) = delete;
  BehaviourGraph& operator=(const BehaviourGraph&) = delete;
  ~BehaviourGraph();

  const std::string& Name() const { return asset_->Name(); }

  // Starts a run from the root at the next tick. Resumes a paused graph where
  // it was; does nothing to a running one.
  void Start();
  // Interrupts the run (the running action's stop runs, conditions disable)
  // and reports `success`. Nothing when not running.
  void Stop(bool success = true);
  // Freezes the run: ticks and late updates do nothing until Start.
  void Pause();
  // Stop, then Start.
  void Restart();

  // Evaluates the tree once; `deltaTime` is the frame's scaled seconds. When
  // the root finishes, the graph stops with the root's result.
  void Tick(float deltaTime);
  // Runs the late-update callbacks tasks registered.
  void LateUpdate(float deltaTime);

  // True from Start until the run finishes or is stopped, paused or not.
  bool IsRunning() const { return running_; }
  bool IsPaused() const { return paused_; }
  // Resting before the first start, Running during a run, then the last result.
  NodeStatus Status() const { return status_; }
  // Scaled seconds of the tick or late update in progress.
  float DeltaTime() const { return run_.deltaTime; }

  Blackboard& GetBlackboard() { return blackboard_; }
  const Blackboard& GetBlackboard() const { return blackboard_; }
  const Agents& GetAgents() const { return agents_; }
  const GraphNode& Root() const { return nodes_[0]; }

  // The first node with `tag`, depth first from the root; null when none.
  const GraphNode* FindNodeWithTag(std::string_view tag) const;
  // Resets that node and its subtree so its parent runs it afresh. Returns
  // false when no node has the tag.
  bool ResetNodeWithTag(std::string_view tag);

  // `fn` runs at every late update until removed; returns its id.
  int AddLateUpdate(std::function<void(float deltaTime)> fn);
  void RemoveLateUpdate(int id);

 private:
  struct LateUpdateEntry {
    int id;
    std::function<void(float)> fn;
    bool removed;
  };

  void EndRun(NodeStatus result);
  void ApplyTickRequests();
  void ResetNode(GraphNode& node);

  std::shared_ptr<const GraphAsset> asset_;
  Agents agents_;
  Blackboard blackboard_;
  behaviour_internal::RunState run_;
  // The root first; see GraphNode.
  std::unique_ptr<GraphNode[]> nodes_;

  NodeStatus status_ = NodeStatus::Resting;
  bool running_ = false;
  bool paused_ = false;
  bool ticking_ = false;
  bool resetting_ = false;

  // Control asked for while ticking, applied when the tick ends.
  bool stopRequested_ = false;
  bool stopSuccess_ = true;
  bool startRequested_ = false;
  std::vector<GraphNode*> resetRequests_;

  // A deque, so callbacks added while the list runs do not move the one running.
  // Ids only grow and entries keep their order, so the list is sorted by id.
  std::deque<LateUpdateEntry> lateUpdates_;
  int nextLateUpdateId_ = 1;
  bool inLateUpdate_ = false;
  bool lateUpdatesRemoved_ = false;  // entries marked removed while the list ran
};

}  // namespace qm
