// Registers the town tab's components (its view, building widgets, citizen
// zones, citizens and their gold effect) by the names templates use.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterTownComponents(ComponentRegistry& registry);

}  // namespace qm
