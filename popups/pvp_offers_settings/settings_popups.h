// The settings and account popups: their views for the popup pool's
// templates and their states under the names the routers open them by.
#pragma once

namespace qm {

class ComponentRegistry;
class UIPopupRegistry;

void RegisterSettingsPopups(UIPopupRegistry& registry);
void RegisterSettingsPopupComponents(ComponentRegistry& registry);

}  // namespace qm
