// Registers the castle AI's components by the names the templates use.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterCastleAIComponents(ComponentRegistry& registry);

}  // namespace qm
