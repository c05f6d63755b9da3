#include "battle/units/battle_state_hash.h"

#include <cmath>
#include <string_view>

#include "battle/units/actor_manager.h"
#include "battle/units/base_action.h"
#include "battle/units/battle_types.h"
#include "battle/units/game_unit.h"
#include "battle/units/sling_data.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

// Rounded to a millionth, so the last bit of a float sum does not count.
void AddReal(StateHasher& h, float f) { h.Add(std::isfinite(f) ? int64_t(std::llround(double(f) * 1e6)) : INT64_MIN); }

}  // namespace

void AddBattleState(StateHasher& h) {
  if (!ActorManager::IsValid()) return;
  ActorManager& actors = ActorManager::Instance();
  if (actors.UnitDict.entries().empty() && ActionManager::Instance().actionList.empty()) return;
  for (const auto& [guid, ref] : actors.UnitDict.entries()) {
    h.Add(guid);
    GameUnit* unit = ref.Get();
    GameUnitModel* model = unit ? unit->UnitModel() : nullptr;
    if (!model) continue;
    h.Add(model->Key());
    Vector3 p = unit->position();
    AddReal(h, p.x), AddReal(h, p.y), AddReal(h, model->HP()), AddReal(h, model->AttackIntervalTime);
    GameActor* target = unit->Target.Get();
    h.Add(target && target->ActorModel() ? target->ActorModel()->Guid() : std::string());
    AddReal(h, model->SlingMoveDuration), AddReal(h, model->SlingDirection.x), AddReal(h, model->SlingDirection.y);
    if (SlingData* sling = model->slingData.get()) h.Add(bool(sling->IsShot)), h.Add(int(sling->crashCount));
    // Times as ages, so the same fight started later hashes the same.
    for (const auto& entry : model->AbnormalDic)
      h.Add(entry->Key), AddReal(h, battle::Now() - entry->startTime), AddReal(h, entry->duration);
  }
  for (const auto* map : {&actors.MineCharacterDict, &actors.EnemyCharacterDict})
    for (const auto& e : map->entries()) h.Add(e.first);
  for (const auto& e : actors.MonsterDict.entries()) h.Add(e.first);
  // The portal's health is its own; the castles' lives in the battle's record.
  if (GameActor* portal = actors.PortalActor.Get())
    if (GameActorModel* model = portal->ActorModel()) AddReal(h, model->HP());
  for (const auto& [guid, ref] : actors.TurretDict.entries()) {
    GameActor* target = ref.Get() ? ref.Get()->Target.Get() : nullptr;
    h.Add(guid), h.Add(target && target->ActorModel() ? target->ActorModel()->Guid() : std::string());
  }
  for (const auto& [guid, ref] : actors.ObstacleDict.entries()) {
    GameActorModel* model = ref.Get() ? ref.Get()->ActorModel() : nullptr;
    h.Add(guid), AddReal(h, model ? model->HP() : 0.f);
  }
  h.Add(int64_t(ActionManager::Instance().actionList.size()));
  // Where the battle stream stands, read from a copy so it does not move.
  Random stream = Engine::Get().random(RandomStream::Battle);
  h.Add(stream.NextU64());
}

uint64_t BattleStateHash() {
  StateHasher h;
  AddBattleState(h);
  return h.value();
}

}  // namespace qm
