// Registers the aiming components by the names the templates use.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterAimingComponents(ComponentRegistry& registry);

}  // namespace qm
