#include "battle/units/unit_components.h"

#include "battle/units/nav_agent_2d.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "engine/assets/component_registry.h"

namespace qm {

void RegisterUnitComponents(ComponentRegistry& registry) {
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
