// The battle units' component types by the names the actor templates use.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterUnitComponents(ComponentRegistry& registry);

}  // namespace qm
