/*
 * Ties each component name used by the overlay's template to the class built for it, so the
 * strings must match the template letter for letter.
 */
#include "lobby/tutorial/tutorial_components.h"

#include "engine/assets/component_registry.h"
#include "lobby/tutorial/ui_cutscene.h"

namespace qm {

void RegisterTutorialComponents(ComponentRegistry& registry) {
  registry.Register<UITutorialOverlay>("UITutorialOverlay");
  registry.Register<UICutsceneFocus>("UICutsceneFocus");
  registry.Register<UICutsceneFocusDrag>("UICutsceneFocusDrag");
  registry.Register<UICutsceneSystem>("UICutsceneSystem");
  registry.Register<UICutsceneTalk>("UICutsceneTalk");
}

}  // namespace qm
