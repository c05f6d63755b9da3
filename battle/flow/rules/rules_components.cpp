/*
 * Ties each rules component class to the string that stands for it in scene files. The registry
 * must have these entries before a scene naming them is loaded.
 */
#include "battle/flow/rules/rules_components.h"

#include "battle/flow/rules/dungeon_castle_link.h"
#include "battle/flow/rules/dungeon_scene.h"
#include "battle/flow/rules/dungeon_stage_section.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "battle/flow/rules/game_dungeon_pvp_state.h"
#include "battle/flow/rules/stage_number_label.h"
#include "engine/assets/component_registry.h"

namespace qm {

// The string, not the class name, is what scenes refer to: renaming a class is harmless while its
// string stays, but changing a string breaks the scenes that hold it.
void RegisterRulesComponents(ComponentRegistry& registry) {
  registry.Register<Dungeon>("Dungeon");
  registry.Register<DungeonCastleLink>("DungeonCastleLink");
  registry.Register<DungeonManager>("DungeonManager");
  registry.Register<DungeonNavField>("DungeonNavField");
  registry.Register<GameDungeonArenaView>("GameDungeonArenaView");
  registry.Register<GameDungeonPvPView>("GameDungeonPvPView");
  registry.Register<DungeonStageSectionMonster>("DungeonStageSectionMonster");
  registry.Register<DungeonStageSectionObstacle>("DungeonStageSectionObstacle");
  registry.Register<DungeonStageSectionTurret>("DungeonStageSectionTurret");
  registry.Register<StageNumberLabel>("StageNumberLabel");
}

}  // namespace qm
