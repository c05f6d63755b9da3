// The town's popups as the lobby opens them: their view components under the
// names their templates use, and their states under the names the lobby's
// router looks up.
#pragma once

namespace qm {

class ComponentRegistry;
class UIPopupRegistry;

void RegisterTownPopupComponents(ComponentRegistry& registry);
// A name already registered stays: a test's doubles are kept.
void RegisterTownPopups(UIPopupRegistry& registry);

}  // namespace qm
