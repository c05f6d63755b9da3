// How the game binary wires the platform services: the start-up's platform
// services and backend, the fronts LogManager sends to, and the game data's
// analytics, cloud and leaderboard seams, each reaching the desktop stand-in
// behind its front (the notice marks are bound by the UI's set-up).
#pragma once

namespace qm {

class Engine;

// Once, at set-up; everything installed belongs to the engine.
void InstallServices(Engine& engine);

}  // namespace qm
