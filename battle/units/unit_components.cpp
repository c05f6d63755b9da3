#include "battle/units/unit_components.h"

#include "battle/units/nav_agent_2d.h"
#include "battle/units/projectile_kinds.h"
#include "battle/units/projectile_spawner.h"
#include "battle/units/skill_actor.h"
#include "battle/units/skill_view.h"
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
  // Skill cards and bullets.
  registry.Register<SkillActor>("SkillActor");
  registry.Register<SkillActorModel>("SkillActorModel");
  registry.Register<SkillActorView>("SkillActorView");
  registry.Register<ProjectileStraight>("ProjectileStraight");
  registry.Register<ProjectileBoomerang>("ProjectileBoomerang");
  registry.Register<ProjectileHowitzer>("ProjectileHowitzer");
  registry.Register<ProjectileHowitzerSkill>("ProjectileHowitzerSkill");
  registry.Register<ProjectileLaser>("ProjectileLaser");
  registry.Register<ProjectileChainLightning>("ProjectileChainLightning");
  registry.Register<ProjectileGroupSpawner_Angle>("ProjectileGroupSpawner_Angle");
  registry.Register<ProjectileGroupSpawner_Direction>("ProjectileGroupSpawner_Direction");
  registry.Register<ProjectileChainSpawner>("ProjectileChainSpawner");
}

}  // namespace qm
