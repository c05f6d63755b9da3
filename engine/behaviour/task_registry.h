// Task types by the names graph files use. The game registers its conditions and
// actions once at boot; graph loading and every graph instance create tasks here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/behaviour/task.h"

namespace qm {

enum class TaskKind { Condition, Action };

class TaskRegistry {
 public:
  struct Entry {
    std::string name;
    TaskKind kind;
    std::function<std::unique_ptr<Task>()> create;
  };

  // Returns false (and keeps the first) when the name is taken.
  template <class T>
  bool Register(std::string_view name) {
    static_assert(std::is_base_of_v<ConditionTaskBase, T> || std::is_base_of_v<ActionTaskBase, T>,
                  "a task derives from ConditionTask or ActionTask");
    static_assert(std::is_default_constructible_v<T>, "tasks are created from their name alone");
    constexpr TaskKind kind = std::is_base_of_v<ConditionTaskBase, T> ? TaskKind::Condition : TaskKind::Action;
    return Add(name, kind, [] { return std::unique_ptr<Task>(std::make_unique<T>()); });
  }

  const Entry* Find(std::string_view name) const;
  std::size_t Count() const { return entries_.size(); }

 private:
  bool Add(std::string_view name, TaskKind kind, std::function<std::unique_ptr<Task>()> create);

  std::vector<Entry> entries_;
};

}  // namespace qm
