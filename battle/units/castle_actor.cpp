/*
 * Runs a castle through entry, damage and fall. An affect goes from OnAffectResult through
 * ResolveBaseHit to OnDamage, which sends the damage event, tells the hit zone and calls OnDie if
 * this hit brought the castle down. The time-over drain takes a separate path with its own events,
 * and both paths end in PlayDestroy.
 */
#include "battle/units/castle_actor.h"

#include "app/event_state_manager.h"
#include "app/reference.h"
#include "battle/units/actor_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/owned_record.h"
#include "battle/units/base_hit.h"
#include "battle/units/battle_fx.h"
#include "data/data.h"
#include "data/game_data.h"
#include "foundation/event_name.h"

namespace qm {
namespace {

constexpr float kCheerShare = 0.3f;

}  // namespace

eTeamType CastleActor::Team() const {
  CastleActorModel* model = Model();
  return model ? model->TeamType() : eTeamType::None;
}

int CastleActor::ID() const {
  CastleActorModel* model = Model();
  return model ? model->MyLayer() : Reference::LAYER_MINE_BOSS();
}

void CastleActor::OnEnter(std::unique_ptr<CastleData> data) { EnterWithRecord(*this, std::move(data)); }

void CastleActor::OnEnter(ActorData& data) {
  Receiver.Reset();
  GameActor::OnEnter(data);
  ActorManager::Instance().SetCastleActor(this, data.TeamType);
  // Needs the model's layer, so it comes after the base class has entered with the new data.
  if (CastleActorModel* model = Model()) battle::AdoptBody(*this, model->MyLayer());
}

void CastleActor::OnAffectResult(AffectData& affect) {
  GameActorView* view = ActorView();
  if (!view) return;
  // Played before the hit is resolved, so an affect that does no damage still shows its hit
  // effect.
  view->OnAffectHitFx(affect);
  std::optional<battle::BaseHit> hit =
      battle::ResolveBaseHit(*this, affect, "DefineValue_CASTLE_SLING_DEF_RATE", "DefineValue_CASTLE_SKILL_DEF_RATE");
  if (!hit) return;
  GameActor* master = affect.master.Get();
  bool slingInfo = hit->sling && master && master->ActorModel() &&
                   master->ActorModel()->TeamType() == eTeamType::Mine && battle::IsSlingInfoMaster(master);
  // Copied before OnDamage, whose events may run code that ends the master; afterwards only the
  // copy is used.
  std::string guid = slingInfo ? master->ActorModel()->Guid() : std::string();
  OnDamage(hit->damage, eDamageFlags::Normal);
  if (slingInfo) battle::SendUI(EventName::OnSlingInfoShow, CreateEventParam(guid, hit->damage));
}

void CastleActor::OnDamage(float atk, eDamageFlags flags) {
  CastleActorModel* model = Model();
  // Remembered so that only the hit that takes the castle from alive to dead calls OnDie.
  bool wasAlive = IsAlive();
  float before = model ? model->HP() : 0.f;
  float max = model ? model->HPMAX() : 0.f;
  GameActor::OnDamage(atk, flags);
  eTeamType team = Team();
  if (team == eTeamType::Mine) {
    battle::ShakeCamera(1, 0.5f);
  } else if (team == eTeamType::Enemy && max > 0) {
    GameData& game = Data::Game();
    float after = model ? model->HP() : 0.f;
    // Only the hit that crosses the threshold plays the sound. With a maximum of 1000, a drop from
    // 320 to 290 goes from 0.32 to 0.29 and counts; a later drop from 290 to 200 does not.
    if (game.IsPlayPvPWowSound() && before / max > kCheerShare && after / max <= kCheerShare) {
      battle::PlaySound("Sound_SFX_Common_7");
      ++game.PvPWowSoundCount;
    }
  }
  // A receiver of the event may destroy the castle, so members are not touched again until this
  // Ref is checked.
  Ref<CastleActor> self(this);
  EventStateManager::Send(EventName::OnCastleDamage, team);
  if (!self) return;
  if (CastleActorDamageReceiver* zone = Receiver.Get()) {
    // Cleared before the call, so the zone hears of this hit once and a later hit does not reach
    // it by mistake.
    Receiver.Reset();
    zone->OnReceiverDamage(atk);
  }
  if (wasAlive && !IsAlive()) OnDie();
}

void CastleActor::OnDie() {
  GameActor::OnDie();
  EventStateManager::Send(EventName::OnCastleDealDie, Team());
  PlayDestroy();
}

void CastleActor::OnDamageTimeOver(float atk) {
  CastleActorModel* model = Model();
  bool wasAlive = IsAlive();
  // Goes straight to the model, bypassing the shake, cheer and zone handling in OnDamage.
  if (model) model->OnDamage(atk);
  Ref<CastleActor> self(this);
  EventStateManager::Send(EventName::OnCastleHP, Team());
  if (self && wasAlive && !IsAlive()) OnDieTimeOver();
}

void CastleActor::OnDieTimeOver() {
  GameActor::OnDie();
  EventStateManager::Send(EventName::OnCastleDie, Team());
  PlayDestroy();
}

void CastleActor::PlayDestroy() {
  battle::PlaySound("Sound_SFX_Action_56");
  battle::ShowEffect("Effect_BaseDestroy", position());
}

}  // namespace qm
