// Registers the lobby's components (its root view, the arena tab's view, the
// shop tab's and the tutorial overlay's) under the names the lobby templates use. Start-up
// calls it once.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterLobbyComponents(ComponentRegistry& registry);

}  // namespace qm
