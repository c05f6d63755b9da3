// The game's popups in one list: the components their templates use and the
// popups the game opens by name. The game's boot and the test fixtures that
// stand the lobby up both call these, so they cannot drift apart.
#pragma once

namespace qm {

class ComponentRegistry;
class UIPopupRegistry;

void RegisterPopupComponents(ComponentRegistry& registry);
// Adds only the names still missing, so a test's doubles stay.
void RegisterGamePopups(UIPopupRegistry& registry);

}  // namespace qm
