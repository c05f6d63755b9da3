/*
 * Keeps task types in a list searched by exact name; the first registration of a name wins.
 */
#include "engine/behaviour/task_registry.h"

#include "engine/core/log.h"

namespace qm {

const TaskRegistry::Entry* TaskRegistry::Find(std::string_view name) const {
  for (const Entry& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

bool TaskRegistry::Add(std::string_view name, TaskKind kind, std::function<std::unique_ptr<Task>()> create) {
  if (Find(name)) {
    Log::Error("task type '" + std::string(name) + "' is registered twice; keeping the first");
    return false;
  }
  // Growing the vector can move its entries, so pointers from an earlier Find may dangle
  // afterwards.
  entries_.push_back(Entry{std::string(name), kind, std::move(create)});
  return true;
}

}  // namespace qm
