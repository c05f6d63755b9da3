// Where popup views come from and go back to: the popup pool when it holds a
// template of the popup's name, else a clone of "Prefab/Popup/" + the name;
// back to the pool, or destroyed when the pool does not know it. A name with
// neither gives no view, logged once.
#pragma once

#include <string_view>

#include "ui/ui_base_popup_view.h"

namespace qm {

class Transform;

namespace PopupViewSource {
inline constexpr std::string_view kPopupPath = "Prefab/Popup/";

// The view placed under `root` (when given) at local zero, no rotation,
// scale one; null when the name gives no view.
UIBasePopupView<>* Take(std::string_view popupName, Transform* root);
void Give(Component& view);
}  // namespace PopupViewSource

}  // namespace qm
