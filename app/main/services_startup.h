// How the game binary wires the platform services: the start-up's platform
// services and backend, the fronts LogManager sends to, and every seam of the
// game data (analytics, cloud, leaderboards, notice marks), each reaching the
// desktop stand-in behind its front.
#pragma once

namespace qm {

class Engine;

// Once, at set-up; everything installed belongs to the engine.
void InstallServices(Engine& engine);

}  // namespace qm
