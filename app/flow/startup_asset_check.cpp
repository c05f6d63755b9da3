/*
 * Walks from the scene files through the templates they name and gathers problems in a list
 * instead of stopping at the first. CheckStartupAssets validates each scene's root nodes and
 * queues the template paths found in its values, then adds the pools. It works the queue off from
 * the front, and each template read adds the paths it names itself. ReadFile and CollectTemplates
 * serve both passes, and a set of visited paths keeps the second one finite.
 */
#include "app/flow/startup_asset_check.h"

#include <deque>
#include <filesystem>
#include <set>

#include "app/pool_manager.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/json/json.h"

namespace qm {
namespace {

constexpr std::string_view kTemplatePrefix = "Prefab/";

// Every template path a file's values name, in file order.
void CollectTemplates(const JsonValue& value, std::vector<std::string>& out) {
  // A string counts by its prefix alone, whichever field holds it: "Prefab/Hero" is collected,
  // "Hero" is not. Member names are not looked at.
  if (value.IsString()) {
    const std::string_view text = value.AsString();
    if (text.starts_with(kTemplatePrefix)) out.emplace_back(text);
  } else if (value.IsArray()) {
    for (size_t i = 0; i < value.Size(); ++i) CollectTemplates(value[i], out);
  } else if (value.IsObject()) {
    for (const JsonMember& member : value.Members()) CollectTemplates(member.value, out);
  }
}

// The parsed file, or a problem naming it (and where it broke).
bool ReadFile(const std::string& file, JsonValue& value, std::vector<std::string>& problems) {
  // With an error code, exists returns false on a failure instead of throwing, so a path that
  // cannot be examined is reported as missing.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    problems.push_back(file + ": missing");
    return false;
  }
  JsonParseResult parsed = ReadJsonFile(file);
  if (!parsed) {
    problems.push_back(parsed.error.ToString());
    return false;
  }
  value = std::move(parsed.value);
  return true;
}

}  // namespace

const std::vector<std::string>& StartupSceneNames() {
  static const std::vector<std::string> kScenes = {"GlobalScene", "TitleScene", "LobbyScene", "ArenaScene", "PvPScene"};
  return kScenes;
}

std::vector<std::string> CheckStartupAssets(Engine& engine) {
  std::vector<std::string> problems;
  Resources* resources = engine.FindService<Resources>();
  if (!resources) return problems;
  std::deque<std::string> templates;
  for (const std::string& scene : StartupSceneNames()) {
    const std::string file = resources->FilePath("scenes/" + scene);
    JsonValue value;
    // A scene that cannot be read adds its problem and is skipped, so one run reports on the
    // remaining scenes too.
    if (!ReadFile(file, value, problems)) continue;
    const JsonValue& roots = value["roots"];
    if (!roots.IsArray()) {
      problems.push_back(file + ": field 'roots': expected an array of nodes");
      continue;
    }
    for (size_t i = 0; i < roots.Size(); ++i) {
      std::string error;
      // The label carries the index, so the third root of a scene is named as roots[2] in its
      // problem.
      ObjectTemplate probe("scenes/" + scene, file + ": roots[" + std::to_string(i) + "]", roots[i]);
      if (!probe.Validate(engine, error)) problems.push_back(error);
    }
    std::vector<std::string> named;
    CollectTemplates(value, named);
    templates.insert(templates.end(), named.begin(), named.end());
  }
  // The pools are queued whether or not a file names them.
  for (std::string_view pool : {PoolName::Actor, PoolName::UI, PoolName::UIPopup, PoolName::Affect, PoolName::Bullet,
                                PoolName::Effect})
    templates.push_back(std::string(PoolManager::PoolPath) + std::string(pool));
  std::set<std::string> seen;
  while (!templates.empty()) {
    const std::string path = std::move(templates.front());
    templates.pop_front();
    // Each path is handled once. If A names B and B names A, the second A is dropped and the walk
    // ends; a missing template named by ten files gives one problem.
    if (!seen.insert(path).second) continue;
    const std::string file = resources->FilePath(path);
    JsonValue value;
    if (!ReadFile(file, value, problems)) continue;
    std::vector<std::string> named;
    // Has to come before the value is moved into the probe below, which leaves nothing dependable
    // to search.
    CollectTemplates(value, named);
    std::string error;
    ObjectTemplate probe(path, file, std::move(value));
    if (!probe.Validate(engine, error)) problems.push_back(error);
    // Queued even when the template failed validation, so problems further down are reported in
    // the same run.
    templates.insert(templates.end(), named.begin(), named.end());
  }
  return problems;
}

}  // namespace qm
