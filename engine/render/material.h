// Materials: named sets of shader values (floats, vectors, colours, textures)
// and keywords that renderers read when drawing, plus the per-renderer
// property block that overrides them. Game views set effects through these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace qm {

class Texture;

// A property's id: a fixed hash of its name, so ids can be looked up once and
// kept without a shared registry.
constexpr int PropertyToID(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Values by property id. Floats, vectors and colours share one store, so a
// float read of a vector gives its x and a colour read of a float gives (v, 0, 0, 0).
class PropertySheet {
 public:
  void SetFloat(int id, float value) { SetVector(id, Vector4{value, 0, 0, 0}); }
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
  void SetVector(int id, const Vector4& value);
  void SetVector(std::string_view name, const Vector4& value) { SetVector(PropertyToID(name), value); }
  void SetColor(int id, const Color& c) { SetVector(id, Vector4{c.r, c.g, c.b, c.a}); }
  void SetColor(std::string_view name, const Color& c) { SetColor(PropertyToID(name), c); }
  void SetTexture(int id, const Texture* texture);
  void SetTexture(std::string_view name, const Texture* texture) { SetTexture(PropertyToID(name), texture); }

  // Absent values give the fallback.
  float GetFloat(int id, float fallback = 0) const;
  float GetFloat(std::string_view name, float fallback = 0) const { return GetFloat(PropertyToID(name), fallback); }
  Vector4 GetVector(int id, const Vector4& fallback = {}) const;
  Vector4 GetVector(std::string_view name, const Vector4& fallback = {}) const { return GetVector(PropertyToID(name), fallback); }
  Color GetColor(int id, const Color& fallback = Color::Clear()) const;
  Color GetColor(std::string_view name, const Color& fallback = Color::Clear()) const { return GetColor(PropertyToID(name), fallback); }
  const Texture* GetTexture(int id) const;
  const Texture* GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }

  bool HasProperty(int id) const { return Find(id) != nullptr; }
  bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
  bool isEmpty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

  // Writes every value of `other` over this one's.
  void CopyFrom(const PropertySheet& other) { entries_ = other.entries_; }

 private:
  struct Entry {
    int id;
    Vector4 value;
    const Texture* texture = nullptr;
    bool isTexture = false;
  };
  const Entry* Find(int id) const;
  Entry& FindOrAdd(int id);
  std::vector<Entry> entries_;  // few per sheet: a linear scan beats hashing
};

// Per-renderer overrides of its material's values; renderers copy it in
// SetPropertyBlock and back out in GetPropertyBlock.
class MaterialPropertyBlock : public PropertySheet {};

class Material {
 public:
  explicit Material(std::string name = "Default") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  PropertySheet& properties() { return properties_; }
  const PropertySheet& properties() const { return properties_; }
  void SetFloat(std::string_view name, float v) { properties_.SetFloat(name, v); }
  void SetFloat(int id, float v) { properties_.SetFloat(id, v); }
  void SetVector(std::string_view name, const Vector4& v) { properties_.SetVector(name, v); }
  void SetColor(std::string_view name, const Color& c) { properties_.SetColor(name, c); }
  void SetColor(int id, const Color& c) { properties_.SetColor(id, c); }
  void SetTexture(std::string_view name, const Texture* t) { properties_.SetTexture(name, t); }
  float GetFloat(std::string_view name, float fallback = 0) const { return properties_.GetFloat(name, fallback); }
  Vector4 GetVector(std::string_view name, const Vector4& fallback = {}) const { return properties_.GetVector(name, fallback); }
  Color GetColor(std::string_view name, const Color& fallback = Color::Clear()) const { return properties_.GetColor(name, fallback); }
  const Texture* GetTexture(std::string_view name) const { return properties_.GetTexture(name); }
  bool HasProperty(std::string_view name) const { return properties_.HasProperty(name); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  void SetKeyword(std::string_view keyword, bool on) { on ? EnableKeyword(keyword) : DisableKeyword(keyword); }
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& keywords() const { return keywords_; }

  // Draw order among renderers of one sorting layer: lower queues draw first,
  // then sorting order decides. 3000 is the queue of every transparent sprite.
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

 private:
  std::string name_;
  int renderQueue_ = 3000;
  PropertySheet properties_;
  std::vector<std::string> keywords_;
};

// Shared materials by name. Holds the presets "Default" (plain sprite) and
// "Grayscale" (the GREYSCALE_ON keyword) from the start; UI images pick
// presets by these names.
class MaterialLibrary {
 public:
  MaterialLibrary();
  // Null when absent.
  Material* Find(std::string_view name) const;
  // Adds (or replaces the values of) a shared material; returns the stored one.
  Material& Add(const Material& material);
  Material& defaultMaterial() const { return *Find("Default"); }

 private:
  std::unordered_map<std::string, std::unique_ptr<Material>> materials_;
};

}  // namespace qm
