/*
 * Holds the layer names in drawing order; Set keeps "Default" in the list, so falling back to its
 * index always finds a place.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

namespace qm {

void SortingLayers::Set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  names_ = std::move(names);
  ++version_;
}

int SortingLayers::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace qm
