/*
 * Holds the obstacle's record and hit counter. The record turns its table row's hp into the Hp
 * stat; the model takes its maximum from that stat at entry, and each hit then removes one point.
 */
#include "battle/units/obstacle_actor_model.h"

#include <algorithm>

#include "app/reference.h"
#include "battle/units/owned_record.h"
#include "data/table_data.h"
#include "data/table_monster.h"
#include "foundation/util_chance.h"

namespace qm {

ObstacleData::ObstacleData(std::string key, eTeamType teamType) : ActorData(std::move(key), teamType) {
  Ability = std::make_shared<AbilityData>();
  const qm::TableObstacleData* row = TableObstacleData();
  Ability->SetStat(eStatType::Hp, row ? row->hp : 0.f, true);
}

const TableObstacleData* ObstacleData::TableObstacleData() const { return TableData::GetTableObstacleData(Key); }

eRewardType ObstacleData::GetRewardType() const {
  const qm::TableObstacleData* row = TableObstacleData();
  // The row stores a fraction and the draw takes a percentage: 0.25 becomes 25. A missing row
  // gives 0.
  float chance = row ? row->reward_probibility * 100 : 0.f;
  if (!Util::IsProbability(RandomStream::Battle, chance)) return eRewardType::None;
  return Util::IsProbability(RandomStream::Battle, 50) ? eRewardType::Gold : eRewardType::Mana;
}

int ObstacleActorModel::MyLayer() const { return Reference::LAYER_OBSTACLE(); }

void ObstacleActorModel::OnEnter(ActorData& data) {
  // Set before the base entry because GetActorData returns this pointer. A record of another type
  // leaves it null, which also drops any kept record on the next line.
  obstacleData = dynamic_cast<qm::ObstacleData*>(&data);
  ReleaseOtherRecord(ownedRecord, obstacleData);
  GameActorModel::OnEnter(data);
  tableObstacleData = obstacleData ? obstacleData->TableObstacleData() : nullptr;
  HPMax = Stat(eStatType::Hp);
}

// With hp 3, hits leave 2, 1, then 0, where it stays. The inner max keeps the upper bound from
// falling below the lower one, which std::clamp forbids.
void ObstacleActorModel::OnDamage(float) { SetHP(std::clamp(HP() - 1, 0.f, std::max(0.f, HPMAX()))); }

}  // namespace qm
