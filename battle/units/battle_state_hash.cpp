#include "battle/units/battle_state_hash.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "battle/units/actor_manager.h"
#include "battle/units/base_action.h"
#include "battle/units/battle_types.h"
#include "battle/units/game_unit.h"
#include "battle/units/sling_data.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

class Fnv {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  void Text(std::string_view s) {
    Bytes(s.data(), s.size());
    Int(int64_t(s.size()));
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  // Rounded to a millionth, so the last bit of a float sum does not count.
  void Real(float f) { Int(std::isfinite(f) ? int64_t(std::llround(double(f) * 1e6)) : INT64_MIN); }
  uint64_t value = 14695981039346656037ull;
};

}  // namespace

uint64_t BattleStateHash() {
  Fnv h;
  ActorManager& actors = ActorManager::Instance();
  for (const auto& [guid, ref] : actors.UnitDict.entries()) {
    h.Text(guid);
    GameUnit* unit = ref.Get();
    GameUnitModel* model = unit ? unit->UnitModel() : nullptr;
    if (!model) continue;
    h.Text(model->Key());
    Vector3 p = unit->position();
    h.Real(p.x), h.Real(p.y), h.Real(model->HP()), h.Real(model->AttackIntervalTime);
    GameActor* target = unit->Target.Get();
    h.Text(target && target->ActorModel() ? target->ActorModel()->Guid() : std::string());
    h.Real(model->SlingMoveDuration), h.Real(model->SlingDirection.x), h.Real(model->SlingDirection.y);
    if (SlingData* sling = model->slingData.get()) h.Int(sling->IsShot), h.Int(sling->crashCount);
    // Times as ages, so the same fight started later hashes the same.
    for (const auto& entry : model->AbnormalDic)
      h.Text(entry->Key), h.Real(battle::Now() - entry->startTime), h.Real(entry->duration);
  }
  for (const auto* map : {&actors.MineCharacterDict, &actors.EnemyCharacterDict})
    for (const auto& e : map->entries()) h.Text(e.first);
  for (const auto& e : actors.MonsterDict.entries()) h.Text(e.first);
  h.Int(int64_t(ActionManager::Instance().actionList.size()));
  // Where the battle stream stands, read from a copy so it does not move.
  Random stream = Engine::Get().random(RandomStream::Battle);
  h.Int(int64_t(stream.NextU64()));
  return h.value;
}

}  // namespace qm
