// Built-in content by path: object templates ("Prefab/Pool/ActorPool" is the
// file content/Prefab/Pool/ActorPool.json), data files and scene files
// (content/scenes/<Name>.json). A service of the Engine; add it with
// InstallResources so scene files load too.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/object_template.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/json/json.h"

namespace qm {

class Engine;
class GameObject;
class Transform;

class Resources {
 public:
  Resources(Engine& engine, std::string contentDir);

  const std::string& contentDir() const { return contentDir_; }
  // The file behind a resource path with the given extension.
  std::string FilePath(const std::string& path, const std::string& extension = ".json") const;

  // A template, loaded and checked once. Null (logged once, naming the file and
  // the field) when it is missing or malformed.
  const ObjectTemplate* LoadTemplate(const std::string& path);
  // A live copy named template + "(Clone)", at the template's own placement
  // under `parent`, or at `position` / `rotation` in the world. Null when the
  // template cannot be loaded or a component rejects its fields.
  GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  GameObject* Instantiate(const ObjectTemplate& original, Transform* parent = nullptr);
  GameObject* Instantiate(const ObjectTemplate& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);

  // A data file parsed once; null (logged once) when missing or malformed.
  const JsonValue* LoadJson(const std::string& path);
  std::optional<std::string> LoadText(const std::string& path, const std::string& extension = ".txt") const;

  // Builds the scene file content/scenes/<name>.json into the current scene.
  bool BuildSceneFile(const std::string& name, bool probeOnly);
  // The scene manager's unload of unused assets. Templates and data stay: pools
  // and tables keep pointers to them, and they are small. Files that failed
  // are tried again on their next use.
  void UnloadUnused();

 private:
  Engine& engine_;
  std::string contentDir_;
  std::unordered_map<std::string, std::unique_ptr<ObjectTemplate>> templates_;
  std::unordered_map<std::string, std::unique_ptr<JsonValue>> json_;
  std::unordered_set<std::string> failed_;
};

// Adds Resources to the engine (content from the engine's configuration, or
// the build's content folder) and hooks scene files into its scene manager.
Resources& InstallResources(Engine& engine);

// A child component found by path under a view's root: views bind their fields
// this way, so a template that lacks an element leaves the field null.
template <class T>
T* Bind(const Transform& root, std::string_view path) {
  Transform* t = root.Find(path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace qm
