// Names of the 32 object layers. Unknown names give -1.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qm {

class LayerTable {
 public:
  LayerTable();  // the built-in layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;  // empty for unnamed or out of range
  void SetName(int layer, std::string name);
  // 1 << layer for each named layer; unknown names add nothing.
  int GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, 32> names_;
};

}  // namespace qm
