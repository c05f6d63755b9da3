// Binds a template button of a battle popup to its handler: the button at
// `path` from the view (none: nothing, reported once by the path binding).
// The button lives in the view's own tree and dies with it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "ui/ui_path.h"
#include "ui/zv_button.h"

namespace qm {

inline void BindClick(const Component& owner, const std::string& path, std::string_view field, std::function<void()> action) {
  if (ButtonEx* button = BindPath<ButtonEx>(owner, path, field).Get()) button->onClick().AddListener(std::move(action));
}

}  // namespace qm
