// How the castle AI reads the field: the character units of its own and of
// the opposing side in the registry's order, a unit's card record and deck
// type, and an actor's health share. Conditions and target choosers share it.
#pragma once

#include <initializer_list>
#include <vector>

#include "data/table_enums.h"

namespace qm {

class GameActor;
class GameActorModel;
class PlayerData;
class UnitCharacter;

namespace CastleAIUnits {

// The live units of the AI's own side (team) or of the other side.
std::vector<UnitCharacter*> Own(eTeamType team);
std::vector<UnitCharacter*> Opposing(eTeamType team);

// The card-based record of the actor; null without a model or for records
// that do not come from a card.
const PlayerData* PlayerRecord(const GameActor& actor);
// The deck type of the actor's card row; None without one.
eCardDeckType DeckType(const GameActor& actor);
bool IsDeck(const GameActor& actor, std::initializer_list<eCardDeckType> types);
// Health over maximum health; 0 for an actor without a maximum.
float HealthShare(const GameActorModel& model);
// The hit areas of a castle actor, each aimable on its own; empty for none.
std::vector<GameActor*> CastleHitAreas(const GameActor* castle);

}  // namespace CastleAIUnits
}  // namespace qm
