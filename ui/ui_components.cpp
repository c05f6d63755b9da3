#include "ui/ui_components.h"

#include "engine/assets/component_registry.h"
#include "ui/tutorial_focus_object.h"
#include "ui/ui_lock_contents.h"
#include "ui/ui_lock_contents_multi.h"

namespace qm {

void RegisterUIComponents(ComponentRegistry& registry) {
  registry.Register<UILockContents>("UILockContents");
  registry.Register<UILockContentsMulti>("UILockContentsMulti");
  registry.Register<TutorialFocusObject>("TutorialFocusObject");
}

}  // namespace qm
