/*
 * Takes a destructible obstacle from entry to breaking. A hit runs from OnAffectResult through
 * OnDamage into the model's hit count, and at zero OnDie unregisters the obstacle and calls
 * OnExit. The onField_ flag ties these steps together: it permits the lazy view spawn, stops a
 * second death and tells OnAffectResult whether the hit ended the obstacle.
 */
#include "battle/units/obstacle_actor.h"

#include "app/pool_manager.h"
#include "battle/units/actor_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/owned_record.h"
#include "battle/units/battle_fx.h"

namespace qm {

GameActorView* ObstacleActor::ActorView() const {
  if (!view_ && onField_)
    if (Pool* pool = PoolManager::ActorPool())
      view_ = pool->Spawn<ObstacleActorView>(ViewSpawnName, &const_cast<ObstacleActor*>(this)->transform());
  return view_.Get();
}

void ObstacleActor::OnEnter(std::unique_ptr<ObstacleData> data) { EnterWithRecord(*this, std::move(data)); }

void ObstacleActor::OnEnter(ActorData& data) {
  // Set ahead of the base entry, so a view requested during it can already spawn.
  onField_ = true;
  GameActor::OnEnter(data);
  if (ObstacleActorModel* model = Model()) SetLayer(model->MyLayer());
  ActorManager::Instance().AddObstacle(data.Guid, *this);
}

void ObstacleActor::OnExit() {
  GameActor::OnExit();
  onField_ = false;
  view_.Reset();
}

void ObstacleActor::OnAffectResult(AffectData& affect) {
  Ref<ObstacleActor> self(this);
  OnDamage(affect.GetStat(affect.atkType), eDamageFlags::Normal);
  // The breaking hit has sent the obstacle and its view back to the pool:
  // its hit effect and bar would bring a view back for nothing.
  if (!self || !onField_) return;
  // Reads view_ directly instead of ActorView(), so a hit never spawns a view.
  if (ObstacleActorView* view = view_.Get()) {
    view->OnAffectHitFx(affect);
    view->OnHP();
  }
}

void ObstacleActor::OnDamage(float atk, eDamageFlags flags) {
  GameActor::OnDamage(atk, flags);
  ObstacleActorModel* model = Model();
  if (model && model->IsDead()) OnDie();
}

void ObstacleActor::OnDie() {
  // Exit clears the flag, so a further lethal hit does nothing.
  if (!onField_) return;
  battle::ShowEffect("Effect_Dead", position());
  ObstacleActorModel* model = Model();
  if (model) model->OnDie();
  ActorManager::Instance().RemoveObstacle(model ? model->Guid() : std::string());
  OnExit();
}

}  // namespace qm
