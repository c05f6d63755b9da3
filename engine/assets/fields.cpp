/*
 * Reads typed values out of one JSON object, with a fallback for whatever is absent or malformed.
 * Absent and null fields give the fallback silently; a wrong kind also adds a message, so loading
 * can go on and report several problems together. Child readers share the parent's error list and
 * extend its location text, so messages from nested objects gather in one place.
 */
#include "engine/assets/fields.h"

namespace qm {
namespace {
// Static because Fields keeps a pointer to its value, and a reader for an absent child still needs
// something to point at.
const JsonValue& EmptyObject() {
  static const JsonValue empty = JsonValue::MakeObject();
  return empty;
}
}  // namespace

// Only the address of `value` is kept, so the JSON must outlive this reader. The message count
// taken here marks off errors that a shared list already held.
Fields::Fields(const JsonValue& value, std::string where, std::shared_ptr<FieldErrors> errors)
    : value_(&value), where_(std::move(where)), errors_(errors ? std::move(errors) : std::make_shared<FieldErrors>()) {
  errorsAtStart_ = errors_->messages.size();
  if (!value.IsObject() && !value.IsNull()) Error("", "expected an object");
}

void Fields::Error(std::string_view field, std::string_view message) const {
  std::string text = where_;
  // With the location "a.json" and the field "clip" the text starts "a.json: field 'clip': "; with
  // no location it starts at "field".
  if (!field.empty()) text += std::string(where_.empty() ? "" : ": ") + "field '" + std::string(field) + "'";
  text += ": ";
  text += message;
  errors_->messages.push_back(std::move(text));
}

const JsonValue* Fields::Get(std::string_view name, JsonKind expected, const char* what) const {
  const JsonValue* v = value_->Find(name);
  if (!v || v->IsNull()) return nullptr;
  // Asking for Double accepts any JSON number, so 3 passes where 3.0 is meant; asking for Int
  // accepts only what IsInteger allows.
  bool fits = v->Kind() == expected ||
              (expected == JsonKind::Double && v->IsNumber()) ||
              (expected == JsonKind::Int && v->IsInteger());
  if (!fits) {
    Error(name, std::string("expected ") + what + ", found " + std::string(JsonKindName(v->Kind())));
    return nullptr;
  }
  return v;
}

bool Fields::Bool(std::string_view name, bool fallback) const {
  const JsonValue* v = Get(name, JsonKind::Bool, "true or false");
  return v ? v->AsBool(fallback) : fallback;
}

int Fields::Int(std::string_view name, int fallback) const {
  const JsonValue* v = Get(name, JsonKind::Int, "an integer");
  return v ? v->AsInt(fallback) : fallback;
}

float Fields::Float(std::string_view name, float fallback) const {
  const JsonValue* v = Get(name, JsonKind::Double, "a number");
  return v ? v->AsFloat(fallback) : fallback;
}

std::string Fields::String(std::string_view name, std::string_view fallback) const {
  const JsonValue* v = Get(name, JsonKind::String, "a text");
  return std::string(v ? v->AsString(fallback) : fallback);
}

Vector2 Fields::Vec2(std::string_view name, Vector2 fallback) const {
  // Goes through Vec3, so an array of three numbers is accepted as well and its third is dropped.
  Vector3 v = Vec3(name, Vector3(fallback));
  return {v.x, v.y};
}

Vector3 Fields::Vec3(std::string_view name, Vector3 fallback) const {
  const JsonValue* v = Get(name, JsonKind::Array, "an array of numbers");
  if (!v) return fallback;
  if (v->Size() < 2 || v->Size() > 3) {
    Error(name, "expected 2 or 3 numbers");
    return fallback;
  }
  // Starts from the fallback so a short array keeps its z: [1, 2] with a fallback z of 5 gives (1,
  // 2, 5).
  float c[3] = {fallback.x, fallback.y, fallback.z};
  for (size_t i = 0; i < v->Size(); ++i) {
    if (!(*v)[i].IsNumber()) {
      Error(name, "expected numbers only");
      return fallback;
    }
    c[i] = (*v)[i].AsFloat();
  }
  return {c[0], c[1], c[2]};
}

Color Fields::Colour(std::string_view name, Color fallback) const {
  // Looks the field up directly, because Get checks for a single kind and a colour may be a text
  // or an array.
  const JsonValue* v = value_->Find(name);
  if (!v || v->IsNull()) return fallback;
  if (v->IsString()) {
    bool ok = false;
    std::string text(v->AsString());
    Color c = Color::FromHex(text.c_str(), &ok);
    if (!ok) {
      Error(name, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
      return fallback;
    }
    return c;
  }
  if (v->IsArray() && (v->Size() == 3 || v->Size() == 4)) {
    // Three numbers leave alpha at 1, whatever alpha the fallback has.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v->Size(); ++i) {
      if (!(*v)[i].IsNumber()) {
        Error(name, "expected colour channels as numbers");
        return fallback;
      }
      c[i] = (*v)[i].AsFloat();
    }
    return {c[0], c[1], c[2], c[3]};
  }
  Error(name, "expected a colour text or 3 to 4 numbers");
  return fallback;
}

std::vector<std::string> Fields::StringList(std::string_view name) const {
  std::vector<std::string> out;
  const JsonValue* v = Get(name, JsonKind::Array, "an array of texts");
  if (!v) return out;
  for (const JsonValue& item : v->Items()) {
    if (!item.IsString()) {
      Error(name, "expected texts only");
      // One wrong item empties the whole list, so callers do not get a partial one.
      return {};
    }
    out.emplace_back(item.AsString());
  }
  return out;
}

std::vector<float> Fields::FloatList(std::string_view name) const {
  std::vector<float> out;
  const JsonValue* v = Get(name, JsonKind::Array, "an array of numbers");
  if (!v) return out;
  for (const JsonValue& item : v->Items()) {
    if (!item.IsNumber()) {
      Error(name, "expected numbers only");
      return {};
    }
    out.push_back(item.AsFloat());
  }
  return out;
}

Fields Fields::Child(std::string_view name) const {
  const JsonValue* v = Get(name, JsonKind::Object, "an object");
  // An absent or mistyped child reads as an empty object, so callers can query it without a null
  // check.
  return Fields(v ? *v : EmptyObject(), where_ + "." + std::string(name), errors_);
}

std::vector<Fields> Fields::Children(std::string_view name) const {
  std::vector<Fields> out;
  const JsonValue* v = Get(name, JsonKind::Array, "an array of objects");
  if (!v) return out;
  // The index goes into the location, as in "scene.items[2]", and an entry that is neither an
  // object nor null is reported by the constructor but still returned.
  for (size_t i = 0; i < v->Size(); ++i)
    out.emplace_back((*v)[i], where_ + "." + std::string(name) + "[" + std::to_string(i) + "]", errors_);
  return out;
}

}  // namespace qm
