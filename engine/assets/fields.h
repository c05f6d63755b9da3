// Typed, error-reporting reads of one record in a content file (a component in
// a template, a node of a scene). A value of the wrong type is reported with
// the file and field and reads as the default; absent fields read as defaults.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/json/json.h"

namespace qm {

struct FieldErrors {
  std::vector<std::string> messages;
};

class Fields {
 public:
  // `where` names the record for messages, e.g. "content/Prefab/Pool/UIPool.json: children[2].components[0]".
  Fields(const JsonValue& value, std::string where, std::shared_ptr<FieldErrors> errors = nullptr);

  bool Has(std::string_view name) const { return value_->Find(name) != nullptr; }
  bool Bool(std::string_view name, bool fallback = false) const;
  int Int(std::string_view name, int fallback = 0) const;
  float Float(std::string_view name, float fallback = 0) const;
  std::string String(std::string_view name, std::string_view fallback = {}) const;
  // [x, y] / [x, y, z] arrays; a Vector3 field also accepts [x, y].
  Vector2 Vec2(std::string_view name, Vector2 fallback = {}) const;
  Vector3 Vec3(std::string_view name, Vector3 fallback = {}) const;
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
  Color Colour(std::string_view name, Color fallback = Color::White()) const;
  std::vector<std::string> StringList(std::string_view name) const;
  std::vector<float> FloatList(std::string_view name) const;
  // A nested object (reads as an empty record when absent).
  Fields Child(std::string_view name) const;
  // Elements of a nested array of objects.
  std::vector<Fields> Children(std::string_view name) const;
  const JsonValue& Raw(std::string_view name) const { return (*value_)[name]; }
  const JsonValue& value() const { return *value_; }

  // Records a problem with `field`; the record then counts as failed.
  void Error(std::string_view field, std::string_view message) const;
  bool ok() const { return errors_->messages.size() == errorsAtStart_; }
  const std::string& where() const { return where_; }
  const std::shared_ptr<FieldErrors>& errors() const { return errors_; }

 private:
  const JsonValue* Get(std::string_view name, JsonKind expected, const char* what) const;
  const JsonValue* value_;
  std::string where_;
  std::shared_ptr<FieldErrors> errors_;
  size_t errorsAtStart_ = 0;
};

}  // namespace qm
