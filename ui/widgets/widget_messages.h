// What the shared widgets tell the screens: UI messages through the UI hub,
// and the two overlay requests they make, a toast line ("OnToastMessage")
// and a text popover at the pointer ("OnPopover"), each as the overlay's own
// request.
#pragma once

#include <string>

#include "ui/ui_state_manager.h"

namespace qm::WidgetMessages {

inline constexpr std::string_view kToast = "OnToastMessage";
inline constexpr std::string_view kPopover = "OnPopover";

// A toast of the localised text of `key`, formatted with `arg` when given.
void Toast(std::string_view key);
void Toast(std::string_view key, int arg);
// A popover with `text` at the pointer.
void Popover(const std::string& text);

}  // namespace qm::WidgetMessages
