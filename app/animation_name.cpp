/*
 * Fills in the hash constants by running StateNameHash over the name constants of the same struct,
 * so a hash follows its name when the text changes. A new state needs its name and hash in the
 * header and a definition here.
 */
#include "app/animation_name.h"

#include "engine/animation/animator_controller.h"

namespace qm {

const int32_t AnimationName::IdleHash = StateNameHash(Idle);
const int32_t AnimationName::MoveHash = StateNameHash(Move);
const int32_t AnimationName::AttackHash = StateNameHash(Attack);
const int32_t AnimationName::AttackMeleeHash = StateNameHash(AttackMelee);
const int32_t AnimationName::AttackRangeHash = StateNameHash(AttackRange);
const int32_t AnimationName::AttackJumpHash = StateNameHash(AttackJump);
const int32_t AnimationName::AttackPlaceHash = StateNameHash(AttackPlace);
const int32_t AnimationName::SpecialAttackHash = StateNameHash(SpecialAttack);
const int32_t AnimationName::SlingHash = StateNameHash(Sling);
const int32_t AnimationName::KnockBackHash = StateNameHash(KnockBack);

}  // namespace qm
