// Registers the runtime services' components under the names templates use
// ("Pool", "Localize", the effect kinds, movers, animation players...), so
// pool templates and scene files can build them. Start-up calls it once.
#pragma once

namespace qm {

class ComponentRegistry;
class Engine;

void RegisterAppComponents(ComponentRegistry& registry);
// The same on the engine's own registry.
void RegisterAppComponents(Engine& engine);

}  // namespace qm
