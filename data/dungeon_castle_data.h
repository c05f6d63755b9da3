// One castle in the battle in progress: its health, its mana with the time
// to regain a point, and its side's hand. The battle records own one per
// team; the castle actor and the battle rules read and change it.
#pragma once

#include "data/dungeon_card_data.h"

namespace qm {

class DungeonCastleData {
 public:
  // Full health from the side's castleHP, no mana, and the side's first hand.
  explicit DungeonCastleData(PlayerUserData& side);
  DungeonCastleData(const DungeonCastleData&) = delete;
  DungeonCastleData& operator=(const DungeonCastleData&) = delete;

  float StageHP = 0;
  float StageHPMAX = 0;
  float StageMPRecoverySecond = 0;  // seconds to regain one mana point
  float StageMP = 0;
  float StageMPMax = 10;
  DungeonCardData Card;

  float GetHP() const { return StageHP; }
  float GetHPMax() const { return StageHPMAX; }
  // The plain setters do not clamp; the Add ones keep 0 to the maximum.
  void SetHP(float value) { StageHP = value; }
  void AddHP(float value);
  // 0 for a castle without health.
  float GetHPProgress() const;
  float GetMP() const { return StageMP; }
  float GetMPMax() const { return StageMPMax; }
  float GetMPProgress() const;
  void SetMP(float value) { StageMP = value; }
  void AddMP(float value);
  float GetMPRecoverySecond() const { return StageMPRecoverySecond; }
};

}  // namespace qm
