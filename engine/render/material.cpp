/*
 * Keeps shader values in a small unsorted list with one entry per id, and shared materials in a
 * map by name. An entry is either a vector or a texture: the setters switch its kind, and the
 * getters treat the wrong kind as absent. Floats and colours travel through the vector form.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace qm {

const PropertySheet::Entry* PropertySheet::Find(int id) const {
  for (const Entry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

// The reference holds only until the next add, since push_back may move the entries.
PropertySheet::Entry& PropertySheet::FindOrAdd(int id) {
  for (Entry& e : entries_)
    if (e.id == id) return e;
  entries_.push_back(Entry{id, {}});
  return entries_.back();
}

void PropertySheet::SetVector(int id, const Vector4& value) {
  Entry& e = FindOrAdd(id);
  e.value = value;
  // Resets the texture side, so an id last used for a texture reads as a plain value from now on.
  e.texture = nullptr;
  e.isTexture = false;
}

void PropertySheet::SetTexture(int id, const Texture* texture) {
  Entry& e = FindOrAdd(id);
  e.value = {};
  e.texture = texture;
  e.isTexture = true;
}

float PropertySheet::GetFloat(int id, float fallback) const {
  const Entry* e = Find(id);
  // An id holding a texture gives the fallback, although HasProperty() reports it as present.
  return e && !e->isTexture ? e->value.x : fallback;
}

Vector4 PropertySheet::GetVector(int id, const Vector4& fallback) const {
  const Entry* e = Find(id);
  return e && !e->isTexture ? e->value : fallback;
}

Color PropertySheet::GetColor(int id, const Color& fallback) const {
  const Entry* e = Find(id);
  if (!e || e->isTexture) return fallback;
  return {e->value.x, e->value.y, e->value.z, e->value.w};
}

const Texture* PropertySheet::GetTexture(int id) const {
  const Entry* e = Find(id);
  return e && e->isTexture ? e->texture : nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
  // The check keeps each keyword in the list once.
  if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

MaterialLibrary::MaterialLibrary() {
  // defaultMaterial() dereferences the lookup of this name unchecked, so it must be present from
  // construction.
  Add(Material("Default"));
  Material gray("Grayscale");
  gray.EnableKeyword("GREYSCALE_ON");
  Add(gray);
}

Material* MaterialLibrary::Find(std::string_view name) const {
  auto it = materials_.find(std::string(name));
  return it == materials_.end() ? nullptr : it->second.get();
}

Material& MaterialLibrary::Add(const Material& material) {
  // A new name yields an empty slot. An existing material is overwritten in place, so pointers
  // handed out earlier by Find() or Add() stay valid and see the new values.
  auto& slot = materials_[material.name()];
  if (slot) {
    *slot = material;
  } else {
    slot = std::make_unique<Material>(material);
  }
  return *slot;
}

}  // namespace qm
