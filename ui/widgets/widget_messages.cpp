#include "ui/widgets/widget_messages.h"

#include "app/localize_manager.h"
#include "foundation/number_format.h"

namespace qm::WidgetMessages {

void Toast(std::string_view key) { UIStateManager::Send(kToast, LocalizeManager::Localize(key)); }

void Toast(std::string_view key, int arg) {
  UIStateManager::Send(kToast, Format(LocalizeManager::Localize(key), arg));
}

void Popover(const std::string& text) { UIStateManager::Send(kPopover, text); }

}  // namespace qm::WidgetMessages
