/*
 * Forwards a task's frame time and late-update calls to its graph, and lets a running action end
 * itself.
 */
#include "engine/behaviour/task.h"

#include "engine/behaviour/behaviour_graph.h"

namespace qm {

float Task::DeltaTime() const { return graph_->DeltaTime(); }

int Task::AddLateUpdate(std::function<void(float)> fn) { return graph_->AddLateUpdate(std::move(fn)); }

void Task::RemoveLateUpdate(int id) { graph_->RemoveLateUpdate(id); }

void ActionTaskBase::EndAction(bool success) {
  if (!running_) return;
  // Cleared before OnStop, so an EndAction called from there returns at once.
  running_ = false;
  succeeded_ = success;
  OnStop();
}

}  // namespace qm
