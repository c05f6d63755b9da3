// How the game binary wires the platform services' analytics: the local
// social and attribution stand-ins (no SDK runs on this platform), the fronts
// LogManager sends to, and the live state's seam the game reports events through.
#pragma once

namespace qm {

class Engine;

// Once, at set-up; everything installed belongs to the engine.
void InstallServices(Engine& engine);

}  // namespace qm
