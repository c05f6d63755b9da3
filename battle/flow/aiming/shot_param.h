// The launch record that "CharacterShot" and "SkillShot" carry to the game
// states: the card, its waiting actor, the actor's per-side status, the slot's
// world position, the pull and the destination (angle limit and first contact
// already applied). The UI states get the same message without parameters.
#pragma once

#include "engine/core/math.h"
#include "foundation/event_param.h"

namespace qm {

struct CardData;
class GameActor;
class PCStatus;

using ShotParam = EventParam<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>;

}  // namespace qm
