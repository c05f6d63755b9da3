// Registers the card list components (rows, selector, card tab view) by the
// names templates use.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterCardComponents(ComponentRegistry& registry);

}  // namespace qm
