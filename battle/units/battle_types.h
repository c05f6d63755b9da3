// Small shared vocabulary of the battle actors: which of an actor's action
// rows a step runs, how a damage number is drawn, the team-relative layer
// masks of the action rows, and the 2D vector helpers every step uses so no
// zero vector turns into a NaN.
#pragma once

#include <string>
#include <vector>

#include "data/table_action.h"
#include "data/table_enums.h"
#include "engine/core/math.h"

namespace qm {

// Which of an actor's action rows a step runs.
enum class eActionActuationType {
  Attack = 0,
  SpecialAttack = 1,
  SlingAttack = 2,
  SlingStart = 3,
  SlingEnd = 4,
  Dead = 5,
  Hit = 6,
  Kill = 7,
};
inline constexpr EnumEntry kActionActuationNames[] = {{"Attack", 0}, {"SpecialAttack", 1}, {"SlingAttack", 2},
                                                      {"SlingStart", 3}, {"SlingEnd", 4}, {"Dead", 5},
                                                      {"Hit", 6}, {"Kill", 7}};

// How a damage number is drawn: ArenaSpecial marks a hit boosted by an arena rule.
enum class eDamageFlags { Normal = 0, ArenaSpecial = 1 };

namespace battle {

// The four physics layers a team-relative target mask maps to.
TargetLayerMasks TargetLayers();
// The row's target mask (or sling target mask) for `team`; 0 without a row.
int TargetMask(const TableActionData* row, eTeamType team);
int SlingTargetMask(const TableActionData* row, eTeamType team);
inline bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// x and y normalised, z 0; a vector shorter than 0.00001 gives zero.
Vector3 NormalizeXY(Vector3 v);
Vector2 Normalized(Vector2 v);
inline Vector2 XY(Vector3 v) { return {v.x, v.y}; }
inline Vector3 XY0(Vector2 v) { return {v.x, v.y, 0}; }

// The scaled game time now, seconds: the fixed step's clock inside a fixed
// step, else the frame's.
float Now();
// The scaled seconds of the step being run (fixed step or frame).
float DeltaTime();

// A tuning constant of the tables; 0 when absent.
float Define(std::string_view key);

}  // namespace battle
}  // namespace qm
