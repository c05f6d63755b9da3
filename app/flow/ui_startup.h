// Puts the UI framework in charge of the game's UI for an engine: the UI
// toolkit and its component names, the UI hub,
// the scene UI requests of the title and lobby states, and the notice marks
// the live state renews. A headless run that was given no input script
// answers the start-up's popups (terms, tracking consent, prologue) from the
// shipped tap script, with the preferences kept in memory so those answers
// never reach the player's data folder.
#pragma once

#include <string_view>

namespace qm {

class Engine;

inline constexpr std::string_view kStartupTapScript = "scripts/startup_taps";

void InstallGameUI(Engine& engine);
// Plays the shipped tap script when the run is headless and plays no script
// of its own; returns whether it did.
bool AnswerStartupPopupsHeadless(Engine& engine);

}  // namespace qm
