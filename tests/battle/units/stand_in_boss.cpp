/*
 * Builds a boss object in the world, giving it a layer, a position, a box body and a model with
 * its own actor record, and returns the actor component added after them.
 */
#include "stand_in_boss.h"

#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"

namespace qm::testing {

StandInBoss& MakeStandInBoss(Engine& engine, const std::string& layerName, Vector2 at, Vector2 size, float hp) {
  GameObject& obj = engine.world().CreateObject("Boss");
  obj.SetLayer(engine.layers().NameToLayer(layerName));
  obj.transform().SetPosition({at.x, at.y, 0});
  obj.AddComponent<BoxCollider2D>().SetSize(size);
  auto& model = obj.AddComponent<StandInBossModel>();
  model.layer = obj.layer();
  // A layer name other than MineBoss gives an Enemy boss.
  model.record = std::make_unique<ActorData>("Castle", layerName == "MineBoss" ? eTeamType::Mine : eTeamType::Enemy);
  model.record->Ability = std::make_shared<AbilityData>();
  model.record->Ability->SetStat(eStatType::Hp, hp, true);
  return obj.AddComponent<StandInBoss>();
}

}  // namespace qm::testing
