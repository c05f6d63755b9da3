// The start-up's check of the scene and template files the title, the lobby
// and the battles are built from, made beside the check of the tables' rows
// and before the profile is read: each scene, each pool and every template
// they name is there and well-formed. A bad one stops the start-up, since a
// scene that cannot be built leaves the player on a screen that never moves.
// (The sprite catalogue and the build configuration are not checked here:
// without them the game runs on with their logged fallbacks.)
#pragma once

#include <string>
#include <vector>

namespace qm {

class Engine;

// The scenes the game loads, by name.
const std::vector<std::string>& StartupSceneNames();

// Every problem found, each naming the file and the place in it
// ("content/scenes/ArenaScene.json:12:5: ..."); empty when all can be used.
std::vector<std::string> CheckStartupAssets(Engine& engine);

}  // namespace qm
