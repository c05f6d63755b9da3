// What the player is told once about the profile after the start-up loaded
// it: a short localised text for each thing that happened to the file
// (restored from its backup, started fresh after damage, repaired and what
// was reset, copied aside from a newer game, cannot be read or saved). The start-up shows it in the
// alert dialog before the lobby; a headless run prints it.
#pragma once

#include <string>
#include <string_view>

#include "data/profile_storage.h"

namespace qm {

class GameData;
class TableData;

// The line naming what a repair reset ("{0}": the places, the first few).
inline constexpr std::string_view kRepairedPlacesKey = "Localize_Profile_7";

// The text key of a notice; "" for None.
std::string_view LoadNoticeKey(ProfileLoadNotice notice);

// The texts of the notices the live state has not handed out yet, one line
// each, in the profile's language (English where a text has no translation);
// "" when there is nothing to tell. Hands them out: a second call gives "".
std::string LoadNoticeText(GameData& game, TableData& tables);
std::string LoadNoticeText(GameData& game);

}  // namespace qm
