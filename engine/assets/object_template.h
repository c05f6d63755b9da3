// An object tree described in a content file, cloned into live objects. The
// file form of one node:
//   { "name": "Card", "active": true, "layer": "UI" (or a number), "tag": "Sling",
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "transform": { "type": "RectTransform", ...its fields },
//     "components": [ { "type": "SpriteRenderer", ...its fields } ],
//     "children": [ nodes ],
//     "template": "Prefab/Other" (a node may instead name another template) }
// Structure is checked when the file loads; component fields when cloned.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/json/json.h"

namespace qm {

class Engine;
class GameObject;
class Transform;
class Resources;

class ObjectTemplate {
 public:
  ObjectTemplate(std::string path, std::string file, JsonValue root)
      : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}

  // The resource path ("Prefab/Pool/ActorPool") and the file it came from.
  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }
  // The root node's name; a clone is called name + "(Clone)".
  std::string name() const;
  const JsonValue& root() const { return root_; }

  // Checks names, kinds and known component types of every node. Fills
  // `error` with "file: node path: field: problem" on the first fault.
  bool Validate(const Engine& engine, std::string& error) const;

 private:
  std::string path_;
  std::string file_;
  JsonValue root_;
};

// Builds a live tree from a node (used for templates and scene files).
// Returns null and logs "file: node: field: problem" when a component rejects
// its fields; nothing is left behind then.
GameObject* BuildObjectTree(Engine& engine, Resources& resources, const JsonValue& node, const std::string& file,
                            Transform* parent, std::string nameOverride, int depth = 0);

}  // namespace qm
