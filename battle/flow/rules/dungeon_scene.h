// Markers of a battle scene: Dungeon on its root, and DungeonManager, the
// scene's own singleton, which lives and goes with the battle scene.
#pragma once

#include "foundation/singleton.h"

namespace qm {

class Dungeon : public Component {};

class DungeonManager : public MonoSingleton<DungeonManager> {};

}  // namespace qm
