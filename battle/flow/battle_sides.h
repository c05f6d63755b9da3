// Connects the battle sides to the live state: GameData's battle entries ask
// its PlayerUserDataFactory for the arena side, the player's PvP side and the
// generated opponent. The binary installs it on the live GameData at start.
#pragma once

namespace qm {

class GameData;

// Sets game.PlayerUserDataFactory to make ArenaUserData, PvPMineUserData and
// PvPEnemyUserData of that live state.
void InstallPlayerUserDataFactory(GameData& game);

}  // namespace qm
