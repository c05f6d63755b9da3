// Registers the shop tab's components (its view, the section frames, the
// title cell and the shop elements) under the names the shop templates use.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterShopComponents(ComponentRegistry& registry);

}  // namespace qm
