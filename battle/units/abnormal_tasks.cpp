/*
 * Carries out the status effects on units and picks the task class for a table row. Strengths come
 * mostly from the applier's stat block through EffectStat, and results go to the stats, model or
 * view of the unit concerned. Refect applies an effect and Defect takes back the parts that are
 * meant to end with it, finding them again by bonus key or by the unit's Guid. Masters and targets
 * are looked up afresh in the methods, which do nothing when one they need is gone.
 */
#include "battle/units/abnormal_tasks.h"

#include <algorithm>

#include "app/event_state_manager.h"
#include "app/reference.h"
#include "battle/units/actor_manager.h"
#include "battle/units/attack_motion.h"
#include "battle/units/battle_fx.h"
#include "battle/units/game_unit.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "battle/units/unit_view.h"
#include "data/table_action.h"

namespace qm {
namespace {

GameUnitModel* ModelOf(const Ref<GameUnit>& unit) {
  GameUnit* u = unit.Get();
  return u ? u->UnitModel() : nullptr;
}

// Null also for a master that is an Actor but no GameUnit, so effects that need a fighting master
// skip it.
GameUnit* UnitMaster(const Ref<Actor>& master) { return dynamic_cast<GameUnit*>(master.Get()); }

std::string GuidOf(const Ref<GameUnit>& unit) {
  GameUnitModel* m = ModelOf(unit);
  return m ? m->Guid() : std::string();
}

// Lists each id once, so the list size is the number of different targets even when Refect runs
// again on the same one.
void Join(std::vector<std::string>& list, const std::string& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

void Leave(std::vector<std::string>& list, const std::string& id) {
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

}  // namespace

void AbnormalStatTask::Refect() {
  const TableAbnormalData* row = Row();
  GameUnit* unit = target.Get();
  GameUnitModel* model = unit ? unit->UnitModel() : nullptr;
  AbilityData* stats = model ? model->Ability() : nullptr;
  if (!row || !stats) return;
  float v = EffectStat(row->sour_stat_type);
  eStatType dest = row->dest_stat_type;
  // This reading already includes the bonus rates on the stat, and the cases below that write it
  // back store the scaled figure.
  float value = stats->GetStat(dest);
  GameUnitView* view = unit->UnitView();
  switch (row->sour_stat_type) {
    case eStatType::HpRecovery:
    case eStatType::SlingHpRecovery:
      // Capped at the maximum HP: at 90 of 100, a recovery of 20 stores 100. The view is still
      // given the full 20.
      stats->SetStat(dest, std::min(model->HPMAX(), value + v), false);
      if (view) view->OnHealEffect(v), view->OnRefreshHP();
      break;
    case eStatType::PoisonRate:
      // Takes a share of the current value, not of the maximum: a rate of 0.1 at 200 removes 20
      // and leaves 180, and the next run removes 18. A rate below 1 thus does not bring a positive
      // value to 0 by itself.
      stats->SetStat(dest, value - v * value, false);
      if (view) view->OnDamage(v * value, eDamageFlags::Normal), view->OnRefreshHP();
      break;
    case eStatType::HpRecoveryRate:
      // The rate applies to the current value as well: 0.1 at 80 gives 88, again held to the
      // maximum HP.
      stats->SetStat(dest, std::min(model->HPMAX(), (1 + v) * value), false);
      if (view) view->OnHealEffect(v * value), view->OnRefreshHP();
      break;
    default:
      // Filed under the effect's key and set, not added, so a repeated Refect replaces the rate
      // instead of stacking it, and Defect can find it. Nothing happens for a stat the target
      // lacks.
      stats->SetStatBonusRate(dest, abnormal->Key, v);
      UpdateAnimationTimeScale(false);
      break;
  }
}

void AbnormalStatTask::Defect() {
  const TableAbnormalData* row = Row();
  GameUnitModel* model = ModelOf(target);
  if (!row || !model || !model->Ability()) return;
  // These three changed the stored value directly and filed no rate, so what was healed or lost
  // stays when the effect ends.
  if (row->sour_stat_type == eStatType::HpRecovery || row->sour_stat_type == eStatType::SlingHpRecovery ||
      row->sour_stat_type == eStatType::PoisonRate)
    return;
  // A rate of 0 multiplies by 1. The source stays listed under its key, ready for the next
  // application.
  model->Ability()->SetStatBonusRate(row->dest_stat_type, abnormal->Key, 0);
  UpdateAnimationTimeScale(false);
}

bool AbnormalStatTask::IsRefect() const {
  const TableAbnormalData* row = Row();
  return row && (row->sour_stat_type == eStatType::HpRecovery || row->sour_stat_type == eStatType::SlingHpRecovery);
}

AbnormalCrowdFacinationTask::AbnormalCrowdFacinationTask(AbnormalData& a, Actor* m, GameUnit* t)
    : AbnormalCrowdTask(a, m, t), applyCount(int(EffectStat(eStatType::EffectApplyCount))) {}

bool AbnormalCrowdFacinationTask::IsAbnormalCondition() const {
  GameUnit* m = UnitMaster(master);
  GameUnitModel* mm = m ? m->UnitModel() : nullptr;
  GameUnitModel* tm = ModelOf(target);
  if (!mm || !tm) return false;
  // A target already under this effect passes even when the list is full, so it can be renewed.
  // With a limit of 3 and 3 listed, a fourth unit is refused but the three are not.
  return tm->IsAbnormalTask<AbnormalCrowdFacinationTask>() || int(mm->AbnormalFacinationTargetList.size()) < applyCount;
}

void AbnormalCrowdFacinationTask::Refect() {
  GameUnit* m = UnitMaster(master);
  GameUnit* t = target.Get();
  if (!m || !t || !m->UnitModel()) return;
  // Turns the unit on the master for as long as it keeps this Target; Defect clears it again.
  t->Target = m;
  Join(m->UnitModel()->AbnormalFacinationTargetList, GuidOf(target));
}

void AbnormalCrowdFacinationTask::Defect() {
  if (GameUnit* t = target.Get()) t->Target.Reset();
  GameUnit* m = UnitMaster(master);
  if (m && m->UnitModel()) Leave(m->UnitModel()->AbnormalFacinationTargetList, GuidOf(target));
}

AbnormalCrowdFearTask::AbnormalCrowdFearTask(AbnormalData& a, Actor* m, GameUnit* t)
    : AbnormalCrowdTask(a, m, t), applyCount(int(EffectStat(eStatType::EffectApplyCount))) {}

bool AbnormalCrowdFearTask::IsAbnormalCondition() const {
  GameUnit* m = UnitMaster(master);
  GameUnitModel* mm = m ? m->UnitModel() : nullptr;
  GameUnitModel* tm = ModelOf(target);
  if (!mm || !tm) return false;
  // The same admission rule as for charm, counted on the fear list, so the two limits are
  // independent.
  return tm->IsAbnormalTask<AbnormalCrowdFearTask>() || int(mm->AbnormalFearTargetList.size()) < applyCount;
}

void AbnormalCrowdFearTask::Refect() {
  GameUnit* m = UnitMaster(master);
  GameUnit* t = target.Get();
  if (!m || !t || !m->UnitModel()) return;
  t->Target = m;
  Join(m->UnitModel()->AbnormalFearTargetList, GuidOf(target));
}

void AbnormalCrowdFearTask::Defect() {
  GameUnit* m = UnitMaster(master);
  // Gives the place on the master's list back. Target is left as it is, unlike at the end of
  // charm.
  if (m && m->UnitModel()) Leave(m->UnitModel()->AbnormalFearTargetList, GuidOf(target));
}

void AbnormalCrowdSplitTask::Refect() {
  GameUnit* m = UnitMaster(master);
  GameUnitModel* mm = m ? m->UnitModel() : nullptr;
  // Clones are marked isSplit below, so a clone acting as master stops here and splitting does not
  // go on without end.
  if (!mm || mm->isSplit) return;
  battle::ShowEffect("Effect_Split", m->position());
  std::string key = mm->Key() == "Monster_10031" ? "Monster_10024" : "Monster_10001";
  Vector3 at = m->position();
  Transform* parent = m->transform().parent();
  int level = mm->Level();
  // Both clones start at the master's position, and the opposite pushes along x part them.
  const Vector3 pushes[2] = {{-1, 0, 0}, {1, 0, 0}};
  for (const Vector3& push : pushes) {
    UnitMonster* clone = ActorManager::Instance().CloneMonster(key, level);
    // A clone that could not be made is skipped, and the other is still tried.
    if (!clone) continue;
    clone->SetLayer(Reference::LAYER_IGNORERAYCAST());
    if (NavAgent2D* agent = clone->AIPath()) agent->SetObstacleAvoidanceType(0);
    if (parent) clone->transform().SetParent(parent);
    clone->SetPosition(at);
    clone->OnStartBehaviour();
    GameUnitModel* cm = clone->UnitModel();
    if (cm && cm->slingData) cm->slingData->IsShot = true;
    if (cm) cm->isSplit = true;
    clone->SetSlingVelocity(push);
  }
}

float AbnormalCrowdInvincibleTask::Duration() const {
  auto* character = dynamic_cast<UnitCharacter*>(target.Get());
  UnitCharacterModel* model = character ? character->Model() : nullptr;
  PCStatus* status = model ? model->PCStatus() : nullptr;
  // The duration comes from the target's own artifact value, not from the row or the applier. A
  // target that is no UnitCharacter, or has no status, gets 0.
  return status ? status->GetArtifactValue("Rune_CharacterInvincible") : 0;
}

void AbnormalCrowdFrostTask::Refect() {
  GameUnitModel* model = ModelOf(target);
  if (!model || !model->Ability()) return;
  // One key serves both rates because sources are kept per stat. Both come from the applier, and a
  // stat the target lacks is passed over.
  model->Ability()->SetStatBonusRate(eStatType::MoveSpeed, abnormal->Key, EffectStat(eStatType::MoveSpeedRate));
  model->Ability()->SetStatBonusRate(eStatType::AtkSpeed, abnormal->Key, EffectStat(eStatType::AtkSpeedRate));
  // Forced, because the row's destination stat need not be AtkSpeed although this effect changes
  // it.
  UpdateAnimationTimeScale(true);
}

void AbnormalCrowdFrostTask::Defect() {
  GameUnitModel* model = ModelOf(target);
  if (!model || !model->Ability()) return;
  model->Ability()->SetStatBonusRate(eStatType::MoveSpeed, abnormal->Key, 0);
  model->Ability()->SetStatBonusRate(eStatType::AtkSpeed, abnormal->Key, 0);
  UpdateAnimationTimeScale(true);
}

bool AbnormalCrowdCooperationTask::IsAbnormalCondition() const {
  GameUnit* t = target.Get();
  if (!UnitMaster(master) || !t || !t->IsAlive()) return false;
  int count = 0;
  for (UnitCharacter* unit : ActorManager::Instance().MineCharacterDict.Snapshot())
    if (unit->UnitModel() && unit->UnitModel()->Key() == "Character_10011") ++count;
  return count != 1;
}

void AbnormalCrowdCurseTask::Refect() {
  GameUnitModel* model = ModelOf(target);
  // Written as a plain stat, since a bonus rate would be dropped on a target without
  // DestCurseRate. A new curse overwrites the old rate; the two do not add up.
  if (model && model->Ability()) model->Ability()->SetStat(eStatType::DestCurseRate, EffectStat(eStatType::CurseRate), false);
}

void AbnormalCrowdCurseTask::Defect() {
  GameUnitModel* model = ModelOf(target);
  if (model && model->Ability()) model->Ability()->SetStat(eStatType::DestCurseRate, 0, false);
}

void AbnormalCrowdMPStealTask::Refect() {
  GameUnit* m = UnitMaster(master);
  GameUnitModel* mm = m ? m->UnitModel() : nullptr;
  if (!mm) return;
  // Read from the master's present stats, bonuses included, not from the stat block stored with
  // the effect. A master without stats still sends the event, with 0 mana.
  float mana = mm->Ability() ? mm->Ability()->GetStat(eStatType::KillGetManaCount) : 0;
  EventStateManager::Send("OnManaPotionEffect", mm->TeamType(), mana, m->position());
}

void AbnormalCrowdParalysisTask::Refect() {
  GameUnit* t = target.Get();
  if (!t || !t->UnitModel()) return;
  t->SetPosition(t->position());
  // The scale is written to the model and passed to the view by hand, without regard to attack
  // speed. Defect puts 1 back by the same two steps.
  t->UnitModel()->AnimationTimeScale = 0;
  if (GameUnitView* view = t->UnitView()) view->OnAnimationTimeScale(0);
}

void AbnormalCrowdParalysisTask::Defect() {
  GameUnit* t = target.Get();
  if (!t || !t->UnitModel()) return;
  t->UnitModel()->AnimationTimeScale = 1;
  if (GameUnitView* view = t->UnitView()) view->OnAnimationTimeScale(1);
}

bool AbnormalCrowdDeathTask::IsAbnormalCondition() const { return target.Get() != nullptr; }

void AbnormalCrowdDeathTask::Refect() {
  GameUnit* t = target.Get();
  if (!t || !t->UnitModel()) return;
  battle::PlaySound("Sound_SFX_Action_41");
  // Damage equal to the maximum HP covers any current HP up to that maximum. It goes through
  // OnDamage rather than writing HP here.
  t->OnDamage(t->UnitModel()->HPMAX(), eDamageFlags::Normal);
}

void AbnormalCrowdWindTask::Refect() {
  GameUnit* t = target.Get();
  GameUnitModel* model = t ? t->UnitModel() : nullptr;
  if (!model) return;
  // The running attack motion is left first, before the knockback node and velocity take over the
  // unit.
  if (model->attackMotionData) model->attackMotionData->OnExit();
  Vector3 direction;
  // The teams are thrown opposite ways along y: Mine towards -y, Enemy towards +y, at a speed of
  // 11.
  if (model->TeamType() == eTeamType::Mine) direction = {0, -1, 0};
  else if (model->TeamType() == eTeamType::Enemy) direction = {0, 1, 0};
  t->OnStartBehaviourNodeWitTag("Knockback");
  t->SetVelocity(direction * 11.f);
  // Set before SetKnockBack, so the duration is already in place when the state is switched on.
  model->KnockbackDuration = 1.5f;
  model->SetKnockBack(true);
}

bool AbnormalRecruitsAttackSpeedTask::IsAbnormalCondition() const {
  GameUnitModel* model = ModelOf(target);
  if (!model || !model->Ability()) return false;
  // Checks the sum so far, before the next step. With steps of 0.2 it passes at 0, -0.2 and -0.4,
  // so the rate can end at -0.6, beyond -0.5 by less than one step.
  return model->Ability()->GetStatBonusRate(eStatType::AtkSpeed, BonusKey) > -0.5f;
}

void AbnormalRecruitsAttackSpeedTask::Refect() {
  GameUnitModel* model = ModelOf(target);
  if (!model || !model->Ability()) return;
  AbilityData& stats = *model->Ability();
  // The step is the target's own stat, not the applier's.
  float rate = stats.GetStat(eStatType::AtkSpeedIncreaseRatePerSec);
  // Added under the fixed BonusKey instead of the effect's key, so repeated runs and different
  // effect entries build up one shared rate.
  stats.AddStatBonusRate(eStatType::AtkSpeed, BonusKey, -rate);
  UpdateAnimationTimeScale(false);
}

void AbnormalRefreshTargetTask::Refect() {
  GameUnit* t = target.Get();
  if (!t) return;
  t->Target.Reset();
  // The routine captures this copy and not the task, which may be destroyed before the next frame.
  // The unit is looked up again then, as it may be gone too.
  Ref<GameUnit> ref = target;
  TaskOptions options;
  options.owner = &t->gameObject();
  Engine::Get().tasks().Start(Routine{}.WaitFrames(1).Do([ref] {
    if (GameUnit* unit = ref.Get()) unit->ReflashTarget(eActionActuationType::Attack);
  }), options);
}

std::unique_ptr<AbnormalTask> MakeAbnormalTask(const TableAbnormalData& row, AbnormalData& entry, Actor* master,
                                               GameUnit* target) {
  // Stat changes are settled first, so their crowd_control_type is not looked at.
  if (row.abnormal_type == eAbnormalType::StatChange) return std::make_unique<AbnormalStatTask>(entry, master, target);
  if (row.abnormal_type != eAbnormalType::CrowdControl) return nullptr;
  switch (row.crowd_control_type) {
    case eCrowdControlType::Facination: return std::make_unique<AbnormalCrowdFacinationTask>(entry, master, target);
    case eCrowdControlType::Split: return std::make_unique<AbnormalCrowdSplitTask>(entry, master, target);
    case eCrowdControlType::Invincible: return std::make_unique<AbnormalCrowdInvincibleTask>(entry, master, target);
    case eCrowdControlType::Frost: return std::make_unique<AbnormalCrowdFrostTask>(entry, master, target);
    case eCrowdControlType::Cooperation: return std::make_unique<AbnormalCrowdCooperationTask>(entry, master, target);
    case eCrowdControlType::Curse: return std::make_unique<AbnormalCrowdCurseTask>(entry, master, target);
    case eCrowdControlType::MPSteal: return std::make_unique<AbnormalCrowdMPStealTask>(entry, master, target);
    case eCrowdControlType::Fear: return std::make_unique<AbnormalCrowdFearTask>(entry, master, target);
    case eCrowdControlType::Paralysis: return std::make_unique<AbnormalCrowdParalysisTask>(entry, master, target);
    case eCrowdControlType::Death: return std::make_unique<AbnormalCrowdDeathTask>(entry, master, target);
    case eCrowdControlType::Wind: return std::make_unique<AbnormalCrowdWindTask>(entry, master, target);
    case eCrowdControlType::RecruitsAttackSpeed:
      return std::make_unique<AbnormalRecruitsAttackSpeedTask>(entry, master, target);
    case eCrowdControlType::RefreshTarget: return std::make_unique<AbnormalRefreshTargetTask>(entry, master, target);
    // A null result leaves the entry without a task, and its Refect, Update and Defect then do
    // nothing. A new kind needs a case above to have an effect.
    default: return nullptr;
  }
}

}  // namespace qm
