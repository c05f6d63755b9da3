/*
 * Loads behaviour graphs by name and remembers both outcomes, a shared graph or an error text, so
 * each name is read from disk at most once.
 */
#include "battle/units/unit_graphs.h"

#include "battle/units/unit_tasks.h"
#include "engine/behaviour/graph_loader.h"

namespace qm {

UnitGraphs::UnitGraphs() { RegisterUnitTasks(registry_); }

std::shared_ptr<const GraphAsset> UnitGraphs::Load(std::string_view name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  // A failed name is not tried again, so a corrected file needs a new UnitGraphs.
  if (errors_.count(name)) return nullptr;
  Engine& engine = Engine::Get();
  // The configured content directory wins; the built-in default serves only when it is empty.
  std::string dir = engine.config().contentDir.empty() ? std::string(QM_DEFAULT_CONTENT_DIR) : engine.config().contentDir;
  GraphAssetResult result = LoadGraphAsset(dir + "/graphs/" + std::string(name) + ".json", registry_);
  if (!result) {
    errors_.emplace(std::string(name), result.error.ToString());
    return nullptr;
  }
  loaded_.emplace(std::string(name), result.asset);
  return result.asset;
}

std::string UnitGraphs::Error(std::string_view name) const {
  auto it = errors_.find(name);
  return it == errors_.end() ? std::string() : it->second;
}

GraphAssetResult UnitGraphs::Parse(std::string_view name, std::string_view json) const {
  return ParseGraphAsset(name, json, registry_);
}

}  // namespace qm
