/*
 * Loads content files by path and turns them into templates, JSON data, text or scene objects.
 * LoadTemplate and LoadJson keep each success in a map and each failure in the shared `failed_`
 * set, so a file is parsed once and its error logged once until UnloadUnused clears that set. The
 * Instantiate overloads and BuildSceneFile hand their nodes to BuildObjectTree, which calls back
 * into LoadTemplate for nested templates. InstallResources registers the service and connects it
 * to the scene manager.
 */
#include "engine/assets/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm {

Resources::Resources(Engine& engine, std::string contentDir) : engine_(engine), contentDir_(std::move(contentDir)) {}

// Only joins the parts and checks nothing, so the loaders call SafeResourcePath before using the
// result.
std::string Resources::FilePath(const std::string& path, const std::string& extension) const {
  return contentDir_ + "/" + path + extension;
}

namespace {
// Paths come from our own code and content, but a ".." or absolute path would
// still read outside the content folder: refuse them.
bool SafeResourcePath(const std::string& path) {
  // Backslashes are refused outright because they separate folders on some platforms only;
  // elsewhere the loop below would see "..\\x" as one ordinary part.
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  std::filesystem::path p(path);
  // Whole parts are compared, so "a/../b" is refused while a name such as "a..b" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

const ObjectTemplate* Resources::LoadTemplate(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
  if (failed_.count(path)) return nullptr;
  auto fail = [&](const std::string& message) -> const ObjectTemplate* {
    // Remembering the path makes later calls return null at once, without touching the disk or
    // logging again.
    failed_.insert(path);
    Log::Error(message);
    return nullptr;
  };
  if (!SafeResourcePath(path)) return fail("Template path '" + path + "' leaves the content folder");
  std::string file = FilePath(path);
  if (!std::filesystem::exists(file)) return fail("Template '" + path + "': no file " + file);
  JsonParseResult parsed = ReadJsonFile(file);
  if (!parsed) return fail("Template '" + path + "': " + parsed.error.ToString());
  auto tmpl = std::make_unique<ObjectTemplate>(path, file, std::move(parsed.value));
  std::string error;
  // Validation comes before the template enters the map, so a cached template has passed the
  // structural check.
  if (!tmpl->Validate(engine_, error)) return fail("Template '" + path + "': " + error);
  // The pointer is taken before ownership moves into the map. The object is held by unique_ptr, so
  // its address stays the same when the map rehashes.
  const ObjectTemplate* result = tmpl.get();
  templates_[path] = std::move(tmpl);
  return result;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  const ObjectTemplate* t = LoadTemplate(path);
  return t ? Instantiate(*t, parent) : nullptr;
}

GameObject* Resources::Instantiate(const ObjectTemplate& original, Transform* parent) {
  return BuildObjectTree(engine_, *this, original.root(), original.file(), parent, original.name() + "(Clone)");
}

GameObject* Resources::Instantiate(const ObjectTemplate& original, Vector3 position, Quaternion rotation,
                                   Transform* parent) {
  GameObject* obj = Instantiate(original, parent);
  // Applied after BuildObjectTree has finished the object, replacing the placement the template
  // gave its root.
  if (obj) obj->transform().SetPositionAndRotation(position, rotation);
  return obj;
}

const JsonValue* Resources::LoadJson(const std::string& path) {
  if (auto it = json_.find(path); it != json_.end()) return it->second.get();
  if (failed_.count(path)) return nullptr;
  if (!SafeResourcePath(path)) {
    failed_.insert(path);
    Log::Error("Data path '" + path + "' leaves the content folder");
    return nullptr;
  }
  // There is no separate test for a missing file; it takes the same failure path as a parse error.
  JsonParseResult parsed = ReadJsonFile(FilePath(path));
  if (!parsed) {
    failed_.insert(path);
    Log::Error("Data '" + path + "': " + parsed.error.ToString());
    return nullptr;
  }
  auto value = std::make_unique<JsonValue>(std::move(parsed.value));
  const JsonValue* result = value.get();
  json_[path] = std::move(value);
  return result;
}

// Neither cached nor logged: each call reads the file again, and the caller handles an empty
// result. Binary mode keeps line endings as they are in the file.
std::optional<std::string> Resources::LoadText(const std::string& path, const std::string& extension) const {
  if (!SafeResourcePath(path)) return std::nullopt;
  std::ifstream in(FilePath(path, extension), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Resources::BuildSceneFile(const std::string& name, bool probeOnly) {
  std::string path = "scenes/" + name;
  if (!SafeResourcePath(path)) return false;
  std::string file = FilePath(path);
  if (!std::filesystem::exists(file)) return false;
  JsonParseResult parsed = ReadJsonFile(file);
  if (!parsed) {
    Log::Error("Scene '" + name + "': " + parsed.error.ToString());
    return false;
  }
  const JsonValue& roots = parsed.value["roots"];
  if (!roots.IsArray()) {
    Log::Error("Scene '" + name + "': " + file + ": field 'roots': expected an array of nodes");
    return false;
  }
  // All roots are checked before any is built, so a malformed third root does not leave the first
  // two in the scene.
  for (size_t i = 0; i < roots.Size(); ++i) {
    std::string error;
    ObjectTemplate probe(path, file + ": roots[" + std::to_string(i) + "]", roots[i]);
    if (!probe.Validate(engine_, error)) {
      Log::Error("Scene '" + name + "': " + error);
      return false;
    }
  }
  // A successful probe means that the structure is valid; component fields are read only during a
  // real build.
  if (probeOnly) return true;
  for (size_t i = 0; i < roots.Size(); ++i)
    if (!BuildObjectTree(engine_, *this, roots[i], file + ": roots[" + std::to_string(i) + "]", nullptr, {}))
      return false;
  return true;
}

void Resources::UnloadUnused() { failed_.clear(); }

Resources& InstallResources(Engine& engine) {
  // A repeated call returns the service already installed and leaves the scene hooks as they are.
  if (Resources* existing = engine.FindService<Resources>()) return *existing;
  std::string dir = engine.config().contentDir.empty() ? std::string(QM_DEFAULT_CONTENT_DIR) : engine.config().contentDir;
  Resources& resources = engine.AddService(std::make_unique<Resources>(engine, dir));
  // Both hooks capture the service by reference, so it must live as long as the scene manager can
  // call them.
  engine.scenes().SetFileLoader([&resources](Engine&, const std::string& name, Scene&, bool probeOnly) {
    return resources.BuildSceneFile(name, probeOnly);
  });
  engine.scenes().onUnloadUnusedAssets = [&resources] { resources.UnloadUnused(); };
  return resources;
}

}  // namespace qm
