/*
 * Runs the enemy portal, whose destruction clears the stage. Ordinary hits go from OnAffectResult
 * to OnDamage and OnDie, while time-over damage takes a parallel path that sends a different clear
 * event. Both compare the alive state before and after the damage, so the death steps run only on
 * the hit that crosses zero. UI events are sent in between, and a Ref to the portal is checked
 * afterwards in case a listener destroyed it.
 */
#include "battle/units/portal_actor.h"

#include "app/event_state_manager.h"
#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/actor_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/base_hit.h"
#include "battle/units/battle_fx.h"
#include "battle/units/nav_agent_2d.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "foundation/event_name.h"

namespace qm {

NavAgent2D* PortalActor::AIPath() const { return gameObject().GetComponent<NavAgent2D>(); }

// A layer number rather than an instance id, so every portal reports the same target.
int PortalActor::ID() const { return Reference::LAYER_ENEMY_BOSS(); }

bool PortalActor::IsAlive() const {
  PortalActorModel* model = Model();
  return model && !model->IsDead();
}

void PortalActor::OnEnter(ActorData& data) {
  // Spawned before the base entry so the view is already there for it. A view still held is
  // reused.
  if (!View)
    if (Pool* pool = PoolManager::ActorPool()) View = pool->Spawn<PortalActorView>(ViewSpawnName, &transform());
  GameActor::OnEnter(data);
  if (NavAgent2D* agent = AIPath()) agent->OnEnter();
  ReflashCool();
  ActorManager::Instance().PortalActor = this;
  battle::SendUI(EventName::OnPortalHP);
  battle::AdoptBody(*this, Reference::LAYER_ENEMY_BOSS());
}

void PortalActor::OnExit() {
  ActorManager& actors = ActorManager::Instance();
  // Noted before the base exit, which could change the registration. If another portal has
  // registered meanwhile, its entry is left in place.
  bool filed = actors.PortalActor == this;
  GameActor::OnExit();
  if (NavAgent2D* agent = AIPath()) agent->OnExit();
  if (filed || !actors.PortalActor) actors.PortalActor.Reset();
  View.Reset();
}

void PortalActor::ReflashCool() {
  DungeonData* battle = Data::Dungeon();
  // Without a dungeon the cooldown shows 0.
  if (PortalActorView* view = View.Get()) view->SetCooltime(battle ? battle->GetPortalSummonTimeProgress() : 0.f);
}

void PortalActor::OnAffectResult(AffectData& affect) {
  GameActorView* view = ActorView();
  // Without a view the hit is dropped completely, damage included.
  if (!view) return;
  view->OnAffectHitFx(affect);
  std::optional<battle::BaseHit> hit =
      battle::ResolveBaseHit(*this, affect, "DefineValue_PORTAL_SLING_DEF_RATE", "DefineValue_PORTAL_SKILL_DEF_RATE");
  if (!hit) return;
  GameActor* master = affect.master.Get();
  bool slingInfo = hit->sling && battle::IsSlingInfoMaster(master) && master->ActorModel();
  // Copied before the damage is dealt, because the events it sets off could remove the attacker,
  // while the sling info is sent only afterwards.
  std::string guid = slingInfo ? master->ActorModel()->Guid() : std::string();
  OnDamage(hit->damage, eDamageFlags::Normal);
  if (slingInfo) battle::SendUI(EventName::OnSlingInfoShow, CreateEventParam(guid, hit->damage));
}

void PortalActor::OnDamage(float atk, eDamageFlags flags) {
  bool wasAlive = IsAlive();
  GameActor::OnDamage(atk, flags);
  Ref<PortalActor> self(this);
  battle::SendUI(EventName::OnPortalHP);
  if (!self) return;
  // On a portal already at zero, wasAlive is false, so more damage does not clear the stage again.
  // The killing hit returns before the damaged animation.
  if (wasAlive && !IsAlive()) {
    OnDie();
    return;
  }
  if (PortalActorView* view = View.Get()) view->SetAnimation("damaged_Portal");
}

void PortalActor::OnDie() {
  GameActor::OnDie();
  EventStateManager::Send(EventName::OnClearStageDeal);
  PlayDestroy();
}

void PortalActor::OnDamageTimeOver(float atk) {
  bool wasAlive = IsAlive();
  // Goes straight to the model, bypassing GameActor::OnDamage, and plays no damaged animation.
  if (PortalActorModel* model = Model()) model->OnDamage(atk);
  Ref<PortalActor> self(this);
  battle::SendUI(EventName::OnPortalHP);
  if (self && wasAlive && !IsAlive()) OnDieTimeOver();
}

void PortalActor::OnDieTimeOver() {
  GameActor::OnDie();
  // OnDie sends OnClearStageDeal instead, so listeners can tell a portal beaten by hits from one
  // finished by time-over damage.
  EventStateManager::Send(EventName::OnClearStage);
  PlayDestroy();
}

void PortalActor::PlayDestroy() {
  battle::PlaySound("Sound_SFX_Action_56");
  battle::ShowEffect("Effect_PortalDestroy", position());
}

void PortalActor::OnEvent(EventMessage& msg, bool isAutoRemove) {
  if (msg.Msg != EventName::OnUnitDie || !View) return;
  OnDie();
  GameActor::OnEvent(msg, isAutoRemove);
}

}  // namespace qm
