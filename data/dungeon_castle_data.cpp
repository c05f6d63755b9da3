/*
 * Sets up a castle from its side and keeps its health and mana, as amounts and as shares of their
 * maximum.
 */
#include "data/dungeon_castle_data.h"

#include <algorithm>

#include "data/player_user_data.h"
#include "data/table_data.h"

namespace qm {

namespace {

// A zero maximum reads as empty rather than as a division by zero.
float Share(float value, float max) { return max != 0 ? value / max : 0.f; }

}  // namespace

DungeonCastleData::DungeonCastleData(PlayerUserData& side)
    : StageHP(float(side.castleHP)),
      StageHPMAX(float(side.castleHP)),
      StageMPRecoverySecond(TableData::GetDefineValue("DefineValue_MANA_CHARGE_TIME")),
      Card(side) {}

// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
// Adding 20 to 90 of 100 gives 100.
void DungeonCastleData::AddHP(float value) { StageHP = std::clamp(StageHP + value, 0.f, std::max(StageHPMAX, 0.f)); }

float DungeonCastleData::GetHPProgress() const { return Share(StageHP, StageHPMAX); }

float DungeonCastleData::GetMPProgress() const { return Share(StageMP, StageMPMax); }

void DungeonCastleData::AddMP(float value) { StageMP = std::clamp(StageMP + value, 0.f, std::max(StageMPMax, 0.f)); }

}  // namespace qm
