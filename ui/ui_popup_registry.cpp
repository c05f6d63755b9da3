/*
 * Looks the table up as a service of the running engine.
 */
#include "ui/ui_popup_registry.h"

#include "engine/core/engine.h"

namespace qm {

UIPopupRegistry& UIPopupRegistry::Current() { return Engine::Get().Service<UIPopupRegistry>(); }

}  // namespace qm
