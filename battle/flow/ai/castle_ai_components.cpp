/*
 * Ties the castle AI class to the name under which the component registry knows it.
 */
#include "battle/flow/ai/castle_ai_components.h"

#include "battle/flow/ai/dungeon_castle_ai.h"
#include "engine/assets/component_registry.h"

namespace qm {

void RegisterCastleAIComponents(ComponentRegistry& registry) { registry.Register<DungeonCastleAI>("DungeonCastleAI"); }

}  // namespace qm
