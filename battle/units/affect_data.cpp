/*
 * Carries one use of an action from the acting actor to its targets and starts the row's scripted
 * event. The row is found by key, the side is fixed at construction, and the position may follow
 * the master.
 */
#include "battle/units/affect_data.h"

#include "battle/units/action_event.h"
#include "battle/units/battle_types.h"
#include "battle/units/game_actor.h"
#include "data/table_data.h"
#include "engine/core/engine.h"

namespace qm {

AffectData::AffectData(GameActor* master, std::string actionKey, std::shared_ptr<AbilityData> ability,
                       eStatType atkType)
    : guid(Engine::Get().random(RandomStream::Battle).NewGuid()),
      master(master),
      actionKey(std::move(actionKey)),
      ability(std::move(ability)),
      atkType(atkType) {
  if (master) {
    if (GameActorModel* model = master->ActorModel()) teamType = model->TeamType();
    position_ = master->position();
  }
}

// The position is not copied, so one set on the original with SetPosition must be set again on the
// clone.
AffectData::AffectData(const AffectData& other)
    : guid(Engine::Get().random(RandomStream::Battle).NewGuid()),
      master(other.master),
      teamType(other.teamType),
      actionKey(other.actionKey),
      ability(other.ability),
      atkType(other.atkType) {
  if (GameActor* m = master.Get()) position_ = m->position();
}

// For a row rooted on its parent, each call refreshes the stored position, overriding SetPosition
// while the master exists. Once it is gone, the last stored position stays in use.
Vector3 AffectData::position() {
  const qm::TableActionData* row = TableActionData();
  if (row && (row->duration_root_type == eActionRootType::Parent || row->effect_root_type == eActionRootType::Parent))
    if (GameActor* m = master.Get()) position_ = m->position();
  return position_;
}

const TableActionData* AffectData::TableActionData() const {
  return actionKey.empty() ? nullptr : TableData::GetTableActionData(actionKey);
}

int AffectData::targetMask() const { return battle::TargetMask(TableActionData(), teamType); }

float AffectData::GetStat(eStatType type) const {
  if (type == eStatType::None || !ability) return 0;
  return ability->GetStat(type);
}

// True means only that the row names an event; a key with no matching task also returns true.
bool AffectData::OnActionEvent(Vector3 targetPosition) {
  const qm::TableActionData* row = TableActionData();
  if (!row || row->action_event_key.empty()) return false;
  ActionEventData event(*this, targetPosition);
  if (event.eventTask) event.eventTask->OnEvent();
  return true;
}

}  // namespace qm
