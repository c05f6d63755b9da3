// The behaviour graphs of the battle units: the game's task leaves
// registered by name, and each graph of content/graphs/ loaded once and
// shared by every unit that runs it. A graph with an unknown task, parameter
// or variable fails naming its file and node (logged once), and a unit given
// it stands still.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/behaviour/graph_asset.h"
#include "engine/behaviour/task_registry.h"
#include "engine/core/engine.h"

namespace qm {

class UnitGraphs {
 public:
  UnitGraphs();
  static UnitGraphs& Get() { return Engine::Get().Service<UnitGraphs>(); }

  const TaskRegistry& registry() const { return registry_; }
  // content/graphs/<name>.json; null (the failure logged once) when it does not load.
  std::shared_ptr<const GraphAsset> Load(std::string_view name);
  // The result of the last failed load of `name`; empty when it loaded.
  std::string Error(std::string_view name) const;
  // A graph from text, checked against the unit tasks (tests, tools).
  GraphAssetResult Parse(std::string_view name, std::string_view json) const;

 private:
  TaskRegistry registry_;
  std::map<std::string, std::shared_ptr<const GraphAsset>, std::less<>> loaded_;
  std::map<std::string, std::string, std::less<>> errors_;
};

}  // namespace qm
