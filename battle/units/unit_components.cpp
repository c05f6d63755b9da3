/*
 * Binds the component classes of the battle to the strings by which templates ask for them. It is
 * one flat pass over the registry: the shared drawing and animation components go in first, then
 * units, bases, skills and projectiles. Nothing is created here; the registry passed in takes the
 * result, and it has to be filled before a template that uses these names is loaded.
 */
#include "battle/units/unit_components.h"

#include "battle/units/castle_actor.h"
#include "battle/units/effect_animation_damage.h"
#include "battle/units/game_actor_hp.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/obstacle_actor.h"
#include "battle/units/portal_actor.h"
#include "battle/units/turret_actor.h"
#include "battle/units/projectile_kinds.h"
#include "battle/units/projectile_spawner.h"
#include "battle/units/skill_actor.h"
#include "battle/units/skill_view.h"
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
  // The turret's view, for one, looks for SpriteRenderer components on its children, so drawing
  // types are needed even where nothing is shown.
  RegisterAnimationComponents(registry);
  registry.Register<TextMesh>("TextMesh");
  registry.Register<GameActorHP>("GameActorHP");
  registry.Register<EffectAnimationDamage>("EffectAnimationDamage");
  registry.Register<UnitCharacter>("UnitCharacter");
  // Models are components of their own: a unit looks its model up on its own game object.
  registry.Register<UnitCharacterModel>("UnitCharacterModel");
  // The view is registered apart from the unit as well, since the unit spawns it from the pool
  // under its own transform.
  registry.Register<UnitCharacterView>("UnitCharacterView");
  registry.Register<UnitMonster>("UnitMonster");
  registry.Register<UnitMonsterModel>("UnitMonsterModel");
  registry.Register<UnitMonsterView>("UnitMonsterView");
  registry.Register<NavAgent2D>("NavAgent2D");
  registry.Register<GameActorDamageReceiver>("GameActorDamageReceiver");
  // The field's bases.
  registry.Register<CastleActor>("CastleActor");
  // The string is what templates refer to, so renaming a class must leave it unchanged unless the
  // templates change too.
  registry.Register<CastleActorModel>("CastleActorModel");
  registry.Register<CastleActorView>("CastleActorView");
  registry.Register<CastleActorDamageReceiver>("CastleActorDamageReceiver");
  registry.Register<PortalActor>("PortalActor");
  registry.Register<PortalActorModel>("PortalActorModel");
  registry.Register<PortalActorView>("PortalActorView");
  registry.Register<PortalActorDamageReceiver>("PortalActorDamageReceiver");
  registry.Register<TurretActor>("TurretActor");
  registry.Register<TurretActorModel>("TurretActorModel");
  registry.Register<TurretActorView>("TurretActorView");
  registry.Register<ObstacleActor>("ObstacleActor");
  registry.Register<ObstacleActorModel>("ObstacleActorModel");
  registry.Register<ObstacleActorView>("ObstacleActorView");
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
  // The spawners are registered beside the projectiles, as components in their own right.
  registry.Register<ProjectileGroupSpawner_Angle>("ProjectileGroupSpawner_Angle");
  registry.Register<ProjectileGroupSpawner_Direction>("ProjectileGroupSpawner_Direction");
  registry.Register<ProjectileChainSpawner>("ProjectileChainSpawner");
}

}  // namespace qm
