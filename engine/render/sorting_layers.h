// The ordered list of sorting layer names: renderers draw layer by layer in
// this order, then by their order in layer. The game sets its own list;
// "Default" is always present.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

class SortingLayers {
 public:
  SortingLayers() : names_{"Default"} {}

  // Replaces the list, back to front. "Default" is put first when missing.
  void Set(std::vector<std::string> names);
  const std::vector<std::string>& names() const { return names_; }
  // Position in the drawing order, or -1 for unknown names.
  int IndexOf(std::string_view name) const;
  // Bumped on every change so renderers can cache their index.
  int version() const { return version_; }

 private:
  std::vector<std::string> names_;
  int version_ = 1;
};

}  // namespace qm
