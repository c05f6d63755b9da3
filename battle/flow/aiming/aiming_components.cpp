/*
 * Binds the component names found in templates to the C++ classes for indicators, the launch
 * banner, shot controllers, slots and castles, so that the registry can make them by name.
 */
#include "battle/flow/aiming/aiming_components.h"

#include "battle/flow/aiming/dungeon_castle.h"
#include "battle/flow/aiming/indicator_view.h"
#include "battle/flow/aiming/shot_controller_character.h"
#include "battle/flow/aiming/shot_controller_skill.h"
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"
#include "engine/assets/component_registry.h"

namespace qm {

// The strings are a contract with the template data: renaming a class here is harmless, but
// changing its string leaves templates that use the old name without a match. A new aiming
// component needs its own line.
void RegisterAimingComponents(ComponentRegistry& registry) {
  registry.Register<IndicatorView>("IndicatorView");
  registry.Register<LazerIndicatorView>("LazerIndicatorView");
  registry.Register<IndicatorNormalView>("IndicatorNormalView");
  registry.Register<IndicatorSkillView>("IndicatorSkillView");
  registry.Register<LineIndicatorView>("LineIndicatorView");
  registry.Register<LineDoubleIndicatorView>("LineDoubleIndicatorView");
  registry.Register<UIGameLaunchPhaseEffect>("UIGameLaunchPhaseEffect");
  registry.Register<ShotControllerCharacter>("ShotControllerCharacter");
  registry.Register<ShotControllerSkill>("ShotControllerSkill");
  registry.Register<ShotControllerAppear>("ShotControllerAppear");
  registry.Register<DungeonShotController>("DungeonShotController");
  registry.Register<DungeonCastle>("DungeonCastle");
  registry.Register<DungeonCastleControl>("DungeonCastleControl");
}

}  // namespace qm
