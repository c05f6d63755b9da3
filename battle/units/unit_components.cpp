#include "battle/units/unit_components.h"

#include "battle/units/effect_animation_damage.h"
#include "battle/units/game_actor_hp.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/render/render_components.h"
#include "engine/text/text_mesh.h"

namespace qm {

void RegisterUnitComponents(ComponentRegistry& registry) {
  // The unit and effect templates draw with these, so a battle without the
  // full graphics set-up (tests, tools) still loads them.
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  registry.Register<TextMesh>("TextMesh");
  registry.Register<GameActorHP>("GameActorHP");
  registry.Register<EffectAnimationDamage>("EffectAnimationDamage");
  registry.Register<UnitCharacter>("UnitCharacter");
  registry.Register<UnitCharacterModel>("UnitCharacterModel");
  registry.Register<UnitCharacterView>("UnitCharacterView");
  registry.Register<UnitMonster>("UnitMonster");
  registry.Register<UnitMonsterModel>("UnitMonsterModel");
  registry.Register<UnitMonsterView>("UnitMonsterView");
  registry.Register<NavAgent2D>("NavAgent2D");
  registry.Register<GameActorDamageReceiver>("GameActorDamageReceiver");
}

}  // namespace qm
