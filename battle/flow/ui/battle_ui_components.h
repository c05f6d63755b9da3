// Registers the battle display's scene components under their content names
// (replacing the UI layer's stand-ins for the two battle displays).
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterBattleUIComponents(ComponentRegistry& registry);

}  // namespace qm
