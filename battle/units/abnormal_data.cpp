/*
 * Links a status effect entry to its table row and to the task that acts for it. The entry looks
 * its row up by key on each request, and the task reads both row and applier's stats through its
 * pointer back to the entry. The entry must therefore outlive its task and stay at the same
 * address.
 */
#include "battle/units/abnormal_data.h"

#include "battle/units/abnormal_tasks.h"
#include "battle/units/battle_types.h"
#include "battle/units/game_unit.h"
#include "battle/units/unit_view.h"
#include "data/table_action.h"
#include "data/table_data.h"

namespace qm {

AbnormalTask::AbnormalTask(AbnormalData& a, Actor* m, GameUnit* t) : abnormal(&a), master(m), target(t) {}

const TableAbnormalData* AbnormalTask::Row() const { return abnormal ? abnormal->TableAbnormalData() : nullptr; }

float AbnormalTask::EffectStat(eStatType type) const {
  if (!abnormal || !abnormal->ability || type == eStatType::None) return 0;
  return abnormal->ability->GetStat(type);
}

float AbnormalTask::Duration() const {
  const TableAbnormalData* row = Row();
  return row ? EffectStat(row->duration_stat_type) : 0;
}

void AbnormalTask::UpdateAnimationTimeScale(bool force) {
  const TableAbnormalData* row = Row();
  GameUnit* unit = target.Get();
  GameUnitModel* model = unit ? unit->UnitModel() : nullptr;
  if (!model || !model->Ability()) return;
  if (!force && !(row && row->dest_stat_type == eStatType::AtkSpeed)) return;
  float a = model->Ability()->GetStat(eStatType::AtkSpeed);
  float m = model->Ability()->GetStatMax(eStatType::AtkSpeed);
  // A current 1.5 against a maximum of 2 gives 0.5 / 2 + 1 = 1.25, and equal values give 1. The
  // test for 0 avoids a division by zero.
  model->AnimationTimeScale = m != 0 ? (m - a) / m + 1 : 1;
  if (GameUnitView* view = unit->UnitView()) view->OnAnimationTimeScale(model->AnimationTimeScale);
}

AbnormalData::AbnormalData(std::string key, std::shared_ptr<AbilityData> ability)
    : Key(std::move(key)), ability(std::move(ability)), startTime(battle::Now()) {}

const TableAbnormalData* AbnormalData::TableAbnormalData() const {
  return Key.empty() ? nullptr : TableData::GetTableAbnormalData(Key);
}

AbnormalTask* AbnormalData::CreateAbnormalTask(Actor* master, GameUnit* target) {
  // The first task keeps its master and whatever it read when built; the master passed now is
  // ignored.
  if (abnormalTask) {
    abnormalTask->target = target;
    return abnormalTask.get();
  }
  const qm::TableAbnormalData* row = TableAbnormalData();
  if (!row) return nullptr;
  abnormalTask = MakeAbnormalTask(*row, *this, master, target);
  return abnormalTask.get();
}

}  // namespace qm
