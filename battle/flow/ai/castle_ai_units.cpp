/*
 * Answers the castle AI's questions about the field from the actor registry and the card table.
 * Unit lists come out as vectors of their own, and the record, deck type and deck test build on
 * one another: DeckType asks PlayerRecord, IsDeck asks DeckType. Each step turns a missing link
 * into null, None, zero or an empty list, so callers need few checks.
 */
#include "battle/flow/ai/castle_ai_units.h"

#include <algorithm>

#include "battle/units/actor_manager.h"
#include "battle/units/player_data.h"
#include "battle/units/unit_character.h"
#include "engine/core/transform.h"
#include "data/table_card.h"

namespace qm::CastleAIUnits {

namespace {
std::vector<UnitCharacter*> Live(const GuidMap<UnitCharacter>* units) {
  return units ? units->Snapshot() : std::vector<UnitCharacter*>{};
}
}  // namespace

std::vector<UnitCharacter*> Own(eTeamType team) { return Live(ActorManager::Instance().GetMineCharacterDict(team)); }
std::vector<UnitCharacter*> Opposing(eTeamType team) {
  return Live(ActorManager::Instance().GetEnemyCharacterDict(team));
}

const PlayerData* PlayerRecord(const GameActor& actor) {
  GameActorModel* model = actor.ActorModel();
  return model ? dynamic_cast<const PlayerData*>(model->GetActorData()) : nullptr;
}

eCardDeckType DeckType(const GameActor& actor) {
  const PlayerData* record = PlayerRecord(actor);
  const TableCardData* card = record ? record->TableCardData() : nullptr;
  return card ? card->deck_type : eCardDeckType::None;
}

// An actor without a card row has type None, so it matches only when the caller lists None.
bool IsDeck(const GameActor& actor, std::initializer_list<eCardDeckType> types) {
  eCardDeckType type = DeckType(actor);
  return std::find(types.begin(), types.end(), type) != types.end();
}

float HealthShare(const GameActorModel& model) {
  float max = model.HPMAX();
  return max > 0 ? model.HP() / max : 0.f;
}

}  // namespace qm::CastleAIUnits

namespace qm::CastleAIUnits {

std::vector<GameActor*> CastleHitAreas(const GameActor* castle) {
  std::vector<GameActor*> areas;
  if (!castle) return areas;
  std::vector<GameActorDamageReceiver*> receivers;
  castle->gameObject().GetComponentsInChildren(receivers);
  // Children may carry receivers that belong to another actor, so the owner is compared before a
  // receiver counts as part of this castle.
  for (GameActorDamageReceiver* receiver : receivers)
    if (receiver->Owner.Get() == castle) areas.push_back(receiver);
  return areas;
}

}  // namespace qm::CastleAIUnits
