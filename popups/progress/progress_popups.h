// The collection popups as the screens above them open them: their view
// components under the names their templates use, and their states under the
// names the popup routers look up.
#pragma once

namespace qm {

class ComponentRegistry;
class UIPopupRegistry;

void RegisterProgressComponents(ComponentRegistry& registry);
// A name already registered is taken over: these are the real popups.
void RegisterProgressPopups(UIPopupRegistry& registry);

}  // namespace qm
