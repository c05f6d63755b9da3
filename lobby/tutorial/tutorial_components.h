// Registers the tutorial overlay's components under the names its template
// uses ("UITutorialOverlay", "UICutsceneFocus"...). Start-up calls it once.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterTutorialComponents(ComponentRegistry& registry);

}  // namespace qm
