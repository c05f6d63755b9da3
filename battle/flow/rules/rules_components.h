// The battle scene's rules components by the names scene files use.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterRulesComponents(ComponentRegistry& registry);

}  // namespace qm
