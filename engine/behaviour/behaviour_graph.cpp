/*
 * Drives one tree of nodes through runs: Start only raises flags, Tick evaluates from the root,
 * and EndRun resets the tree and records the result. Flags decide what a control call may do at a
 * given moment: while ticking_ is set, stops, restarts and tag resets are stored and applied after
 * the evaluation, and while resetting_ is set, Start, Stop and Restart are ignored. Late-update
 * callbacks form a separate list that runs only while the graph is running and not paused.
 */
#include "engine/behaviour/behaviour_graph.h"

#include <algorithm>
#include <cassert>

namespace qm {

BehaviourGraph::BehaviourGraph(std::shared_ptr<const GraphAsset> asset, Agents agents)
    : asset_(std::move(asset)), agents_(std::move(agents)) {
  assert(asset_ && "a graph needs a built asset (check the GraphAssetResult first)");
  // Variables are declared before the nodes are created, so CreateNodes gets a filled blackboard.
  // This is the only place that applies the declared values; starting again does not restore them.
  for (const VariableDef& v : asset_->Variables()) blackboard_.Declare(v.name, v.value);
  // Points into the asset, which asset_ keeps alive as long as the graph.
  run_.graphName = &asset_->Name();
  nodes_ = behaviour_internal::CreateNodes(asset_->Root(), *this, blackboard_, agents_);
}

BehaviourGraph::~BehaviourGraph() = default;

void BehaviourGraph::Start() {
  if (resetting_) return;
  if (ticking_) {
    // Paused or stopped earlier in this tick: the tick's end decides.
    if (stopRequested_) startRequested_ = true;
    paused_ = false;
    return;
  }
  if (running_) {
    paused_ = false;
    return;
  }
  running_ = true;
  paused_ = false;
  status_ = NodeStatus::Running;
}

// During a tick the latest call wins: it replaces the stored result and cancels a start requested
// earlier.
void BehaviourGraph::Stop(bool success) {
  if (resetting_ || !running_) return;
  if (ticking_) {
    stopRequested_ = true;
    stopSuccess_ = success;
    startRequested_ = false;
    run_.interrupted = true;
    return;
  }
  EndRun(success ? NodeStatus::Success : NodeStatus::Failure);
}

void BehaviourGraph::Pause() {
  if (!running_ || paused_) return;
  paused_ = true;
  if (ticking_) run_.interrupted = true;
}

void BehaviourGraph::Restart() {
  if (resetting_) return;
  if (ticking_) {
    Stop(true);
    // Must follow Stop, which clears startRequested_.
    startRequested_ = true;
    return;
  }
  Stop(true);
  Start();
}

void BehaviourGraph::Tick(float deltaTime) {
  if (!running_ || paused_ || ticking_) return;
  ticking_ = true;
  run_.deltaTime = deltaTime;
  run_.interrupted = false;
  NodeStatus result = behaviour_internal::TickNode(nodes_[0], run_);
  ticking_ = false;
  run_.interrupted = false;

  // A requested stop outranks the root's own result, so Stop(false) reports Failure even if the
  // root returned Success in this tick.
  if (stopRequested_) {
    stopRequested_ = false;
    EndRun(stopSuccess_ ? NodeStatus::Success : NodeStatus::Failure);
    if (startRequested_) {
      startRequested_ = false;
      Start();
    }
  } else if (result == NodeStatus::Success || result == NodeStatus::Failure) {
    EndRun(result);
  }
  // Comes last, so requested resets are applied even when the run has just ended or begun again.
  ApplyTickRequests();
}

// running_ is cleared before the reset and status_ is set after it, so code called by the reset
// sees a stopped graph whose Status() is still the old one.
void BehaviourGraph::EndRun(NodeStatus result) {
  running_ = false;
  paused_ = false;
  resetting_ = true;
  ResetNode(nodes_[0]);
  resetting_ = false;
  status_ = result;
}

void BehaviourGraph::ApplyTickRequests() {
  std::vector<GraphNode*> requests;
  requests.swap(resetRequests_);
  for (GraphNode* node : requests) {
    resetting_ = true;
    ResetNode(*node);
    resetting_ = false;
  }
}

void BehaviourGraph::ResetNode(GraphNode& node) { behaviour_internal::ResetNode(node); }

void BehaviourGraph::LateUpdate(float deltaTime) {
  if (!running_ || paused_ || inLateUpdate_) return;
  inLateUpdate_ = true;
  run_.deltaTime = deltaTime;
  // The count is taken up front, so callbacks added during the loop first run at the next late
  // update. The loop also ends early once a callback stops or pauses the graph.
  const std::size_t count = lateUpdates_.size();
  for (std::size_t i = 0; i < count && running_ && !paused_; ++i) {
    if (!lateUpdates_[i].removed) lateUpdates_[i].fn(deltaTime);
  }
  inLateUpdate_ = false;
  if (lateUpdatesRemoved_) {
    lateUpdatesRemoved_ = false;
    std::erase_if(lateUpdates_, [](const LateUpdateEntry& e) { return e.removed; });
  }
}

const GraphNode* BehaviourGraph::FindNodeWithTag(std::string_view tag) const {
  if (tag.empty()) return nullptr;
  return behaviour_internal::FindNode(nodes_[0], tag);
}

// True means the tag was found, not that the reset has already happened: during a tick it is
// queued.
bool BehaviourGraph::ResetNodeWithTag(std::string_view tag) {
  GraphNode* node = tag.empty() ? nullptr : behaviour_internal::FindNode(nodes_[0], tag);
  if (!node) return false;
  if (ticking_) {
    resetRequests_.push_back(node);
  } else if (!resetting_) {
    resetting_ = true;
    ResetNode(*node);
    resetting_ = false;
  }
  return true;
}

int BehaviourGraph::AddLateUpdate(std::function<void(float)> fn) {
  int id = nextLateUpdateId_++;
  lateUpdates_.push_back(LateUpdateEntry{id, std::move(fn), false});
  return id;
}

void BehaviourGraph::RemoveLateUpdate(int id) {
  // Binary search by id; an id that is unknown or already erased is ignored.
  auto it = std::lower_bound(lateUpdates_.begin(), lateUpdates_.end(), id,
                             [](const LateUpdateEntry& e, int wanted) { return e.id < wanted; });
  if (it == lateUpdates_.end() || it->id != id) return;
  if (inLateUpdate_) {
    // The running list keeps its positions until it ends.
    it->removed = true;
    lateUpdatesRemoved_ = true;
  } else if (it + 1 == lateUpdates_.end()) {
    lateUpdates_.pop_back();  // the common case: a condition dropping the callback it added last
  } else {
    lateUpdates_.erase(it);
  }
}

}  // namespace qm
