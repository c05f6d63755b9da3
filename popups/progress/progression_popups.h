// The progression popups (quests, guide and level quests, the season passes
// and their premium, the reward roads, arena information, the season result,
// attendance, the user level-up): their view components under the names
// their templates use, and their states under the names the popup routers
// look up. The game flow registers them; a name already registered (a
// test's double) is kept.
#pragma once

namespace qm {

class ComponentRegistry;
class UIPopupRegistry;

void RegisterProgressionComponents(ComponentRegistry& registry);
void RegisterProgressionPopups(UIPopupRegistry& registry);

}  // namespace qm
