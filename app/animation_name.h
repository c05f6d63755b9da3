// The names of the battle units' animation states and their state-name
// hashes, which unit views hand to their animators.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm {

// The names are constexpr, which makes them inline, so they need no definition elsewhere and can
// be used in constant expressions.
struct AnimationName {
  static constexpr std::string_view Idle = "Idle";
  static constexpr std::string_view Move = "Move";
  static constexpr std::string_view Attack = "Attack";
  static constexpr std::string_view AttackMelee = "AttackMelee";
  static constexpr std::string_view AttackRange = "AttackRange";
  static constexpr std::string_view AttackJump = "AttackJump";
  static constexpr std::string_view AttackPlace = "AttackPlace";
  static constexpr std::string_view SpecialAttack = "SpecialAttack";
  static constexpr std::string_view Sling = "Sling";
  static constexpr std::string_view KnockBack = "KnockBack";

  // Declared here and defined in the .cpp, which keeps the animator header out of this one. Their
  // values aren't visible to the compiler here, so they can't serve as case labels or template
  // arguments.
  static const int32_t IdleHash;
  static const int32_t MoveHash;
  static const int32_t AttackHash;
  static const int32_t AttackMeleeHash;
  static const int32_t AttackRangeHash;
  static const int32_t AttackJumpHash;
  static const int32_t AttackPlaceHash;
  static const int32_t SpecialAttackHash;
  static const int32_t SlingHash;
  static const int32_t KnockBackHash;
};

}  // namespace qm
