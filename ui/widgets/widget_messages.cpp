/*
 * Wraps text in the overlay's parameter object and sends it through UIStateManager, so callers
 * need no pointer to an overlay.
 */
#include "ui/widgets/widget_messages.h"

#include "app/localize_manager.h"
#include "foundation/number_format.h"
#include "ui/ui_popover.h"
#include "ui/ui_toast.h"

namespace qm::WidgetMessages {

void Toast(std::string_view key) { UIStateManager::Send(kToast, ToastParam::Create(LocalizeManager::Localize(key))); }

void Toast(std::string_view key, int arg) {
  // The text is localised before formatting, so the place for the number belongs in the
  // translation.
  UIStateManager::Send(kToast, ToastParam::Create(Format(LocalizeManager::Localize(key), arg)));
}

void Popover(const std::string& text) { UIStateManager::Send(kPopover, PopoverParam::Create(text)); }

}  // namespace qm::WidgetMessages
