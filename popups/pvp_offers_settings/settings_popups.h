// The settings and account popups as the rest of the game finds them: their
// states under the names the lobby's router opens by, and their views'
// components for the popup templates.
#pragma once

namespace qm {

class ComponentRegistry;
class PopupModel;
class UIPopupRegistry;

// A name already registered (a test's double, say) is left as it is.
void RegisterSettingsPopups(UIPopupRegistry& registry);
void RegisterSettingsPopupComponents(ComponentRegistry& registry);

// Asks the top popup to close, then runs the model's confirm action once (it
// is taken first, since closing hands the view back).
void CloseThenConfirm(PopupModel& model);

}  // namespace qm
