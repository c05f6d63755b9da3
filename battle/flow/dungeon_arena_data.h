// The record of an arena battle: the player's castle against the enemy
// portal. Made by the battle record maker when an arena battle is entered.
#pragma once

#include <memory>

#include "battle/flow/dungeon_portal.h"
#include "data/dungeon_data.h"

namespace qm {

class GameData;

class DungeonArenaData final : public DungeonData {
 public:
  // Without a current arena the record has neither portal nor castle. While
  // the battle tutorial is unfinished its first hand and portal are fixed.
  explicit DungeonArenaData(GameData& game);

  std::unique_ptr<DungeonPortal> Portal;
  std::unique_ptr<DungeonCastleData> Castle;

  using DungeonData::GetCastle;
  // The player's castle for every team.
  DungeonCastleData* GetCastle(eTeamType team) override { return Castle.get(); }

  DungeonPortal* GetPortal() override { return Portal.get(); }
  // The Hp stat's maximum stays as it is.
  void SetPortalHP(float value) override;
  void AddPortalHP(float value) override;
  float GetPortalHP() const override;
  void SetPortalSummonTime(float value) override;
  void AddPortalSummonTime(float value) override;
  float GetPortalSummonTime() const override;
  float GetPortalSummonTimeMax() const override;
  // 0 for a timer without a length.
  float GetPortalSummonTimeProgress() const override;
  // Null outside the list.
  MonsterData* GetPortalMonsterData(int index) const override;
  const MonsterList* GetPortalMonsterList() const override;
  const MonsterSpawnList* GetPortalMonsterSpawnList(float cost) override;

 private:
  // The fixed first hand and the weak, nearly charged portal of the battle tutorial.
  void SetUpBattleTutorial();
};

}  // namespace qm
