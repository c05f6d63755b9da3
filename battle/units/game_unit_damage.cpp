// The damage formula of a moving unit: every hit on a unit ends here.
#include <cmath>

#include "battle/units/attack_motion.h"
#include "battle/units/game_unit.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/skill_actor.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_view.h"
#include "data/table_action.h"
#include "engine/core/engine.h"
#include "foundation/event_message.h"
#include "foundation/ui_hub_link.h"
#include "foundation/util_chance.h"

namespace qm {
namespace {

// The comparison includes equality, so a draw of exactly 0 passes even when p is 0; the evasion
// test therefore checks for a positive rate first.
bool Chance(float p) { return Engine::Get().random(RandomStream::Battle).Value() <= p; }

}  // namespace

// Works in a fixed order: evasion, knockback, damage, healing of the attacker, the sling report,
// hit effects, status effects, then death. An evaded hit returns at once and so applies no status
// effect either.
void GameUnit::OnAffectResult(AffectData& affect) {
  Ref<GameUnit> self(this);
  GameUnitModel* model = UnitModel();
  if (!model) return;
  // Remembered so that death is reported only by the hit that takes the unit from alive to dead.
  const bool wasAlive = IsAlive();
  if (wasAlive && (model->IsGhost() || model->IsInvincible())) return;
  const TableActionData* row = affect.TableActionData();
  if (!row) return;
  GameActor* master = affect.master.Get();
  float damage = 0;
  const bool special = affect.atkType == eStatType::SpecialAtkDamageRate;
  if (row->IsTargetApplyType(eTargetApplyType::Attack) && (affect.GetStat(affect.atkType) > 0 || special)) {
    if (model->EvasionRate() > 0 && Chance(model->EvasionRate())) {
      OnEvasion();
      return;
    }
    float curse = model->Ability() ? model->Ability()->GetStat(eStatType::DestCurseRate) : 0;
    float multiplier = 1;
    eStatType stat = affect.atkType;
    // Here the stat is a multiplier on Atk, not a damage value: a rate of 2.5 with Atk 40 gives
    // 100. A rate of zero or less counts as 1.
    if (special) {
      multiplier = affect.GetStat(eStatType::SpecialAtkDamageRate);
      if (multiplier <= 0) multiplier = 1;
      stat = eStatType::Atk;
    }
    float base = affect.GetStat(stat);
    if (row->knockback_power > 0 && master && AIPath() && model->attackMotionData &&
        model->attackMotionData->CanKnockback()) {
      // The attack motion is ended before the push starts. A unit already being knocked back keeps
      // its present velocity and duration, though its target still changes.
      model->attackMotionData->OnExit();
      Target = master;
      if (!model->IsKnockBack()) {
        SetVelocity(battle::NormalizeXY(position() - master->position()) * row->knockback_power);
        model->KnockbackDuration = battle::Define("DefineValue_ATTACK_KNOCKBACK_DURATION");
        model->SetKnockBack(true);
      }
    }
    // A curse rate of 0.2 on a base of 50 gives 60; a size rate of 0.5 against a smaller unit then
    // makes it 90.
    damage = (1 + curse) * (multiplier * base);
    float sizeRate = affect.GetStat(eStatType::RadiusToAtkRate);
    if (sizeRate > 0 && master && master->ActorModel() && master->ActorModel()->Radius() > model->Radius())
      damage *= 1 + sizeRate;
    // The rate of the unit being hit comes first. The attacker's is asked for only when that is 0,
    // and the flag then stays Normal.
    float r = model->GetArenaSpecialRate_Hit(affect);
    eDamageFlags flag = r != 0 ? eDamageFlags::ArenaSpecial : eDamageFlags::Normal;
    auto* attacker = dynamic_cast<GameUnit*>(master);
    if (r == 0 && attacker && attacker->UnitModel()) r = attacker->UnitModel()->GetArenaSpecialRate_Attack(this);
    float final = r == 0 ? damage : damage * (1 + r);
    OnDamage(final, flag);
    // OnDamage can end in the unit being destroyed, so no member may be touched until self is
    // tested.
    if (!self) return;
    if (GameUnitView* view = UnitView()) view->OnRefreshHP();
    // Healing follows the final damage, not the health really lost: 90 at a rate of 0.1 heals 9.
    float vampire = affect.GetStat(eStatType::VampireRate);
    if (vampire > 0 && attacker) attacker->OnAddHP(final * vampire);
    if (!self) return;
    damage = final;
  }
  // Sent even when the row has no attack part, with damage 0.
  if (affect.atkType == eStatType::SlingAtk) {
    auto* character = dynamic_cast<UnitCharacter*>(master);
    if (character && character->UnitModel() && character->UnitModel()->TeamType() == eTeamType::Mine)
      if (IEventReceiver* ui = UIHubLink::Get())
        ui->OnEvent(EventMessageManager::CreateMessage(
                        "OnSlingInfoShow",
                        std::make_shared<EventParam<std::string, float>>(character->UnitModel()->Guid(), damage)),
                    true);
  }
  if (GameUnitView* view = UnitView()) view->OnAffectHitFx(affect);
  if (row->IsTargetApplyType(eTargetApplyType::Abnormal)) {
    float p = affect.GetStat(eStatType::AbnormalProbabilityRate);
    // A rate of zero or less counts as certain, so a row need not set one.
    if (p <= 0) p = 1;
    if (Chance(p)) {
      OnAbnormal(row->abnormal_key_1, master, affect.ability);
      if (!self) return;
      OnAbnormal(row->abnormal_key_2, master, affect.ability);
      if (!self) return;
    }
  }
  if (wasAlive && !IsAlive()) {
    MessageHandle msg = EventMessageManager::CreateMessage("OnUnitDie");
    OnEvent(*msg, true);
    // Read again through the reference, because handling the death event may have destroyed the
    // attacker.
    master = affect.master.Get();
    if (dynamic_cast<GameUnit*>(master) || dynamic_cast<SkillActor*>(master)) master->OnKill(*this);
  }
}

}  // namespace qm
