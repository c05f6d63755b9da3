/*
 * Keeps one name per slot and finds layers by scanning the slots in index order, so a name set on
 * two layers resolves to the lower one.
 */
#include "engine/core/layers.h"

namespace qm {

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so without this test an empty name would match slot 3 of a
  // fresh table.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (names_[size_t(i)] == name) return i;
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  static const std::string kEmpty;
  return layer >= 0 && layer < 32 ? names_[size_t(layer)] : kEmpty;
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) names_[size_t(layer)] = std::move(name);
}

int LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
  int mask = 0;
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= int(1u << layer);
  // "Default" and "UI" give 1 | 32 = 33.
  return mask;
}

}  // namespace qm
