// The lobby's popup router as a table: every opening message the lobby
// serves and the popup state it opens. The rule is "Open" + X + "Popup" to
// "UI" + X + "PopupState"; the few that differ are listed as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The opening messages, in the order their popups are grouped.
const std::vector<std::string_view>& LobbyRouterMessages();
// The popup state a message opens; empty when the message is not routed.
std::string LobbyPopupStateName(std::string_view msg);

}  // namespace qm
