// Registers the UI framework's components under the names templates use
// ("UILockContents", "TutorialFocusObject"...), so screens and popups built
// from templates can carry them. Start-up calls it once.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace qm
