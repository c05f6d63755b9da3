// The record of the battle in progress: the play time left, the battle
// phase, per team the castle's health, mana and hand, and in an arena battle
// the enemy portal. Every battle part reads and changes the battle through
// it; the battle flow derives the arena and PvP records and gives GameData
// the maker (GameData::DungeonDataFactory).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/dungeon_card_data.h"
#include "data/dungeon_castle_data.h"
#include "data/table_enums.h"

namespace qm {

class DungeonPortal;
class MonsterData;

enum class eDungeonBattleType : int { Normal = 0, SuddenDeath = 1, TimeOver = 2 };

class DungeonData {
 public:
  using MonsterList = std::vector<std::unique_ptr<MonsterData>>;
  // Kinds of the portal's monster list, a kind once per monster of the wave.
  using MonsterSpawnList = std::vector<MonsterData*>;

  // The play time from "DefineValue_DUNGEON_PLAYTIME_SECOND", phase Normal.
  DungeonData();
  virtual ~DungeonData() = default;
  DungeonData(const DungeonData&) = delete;
  DungeonData& operator=(const DungeonData&) = delete;

  // The seed the battle stream took at entry: the battle replays from it.
  uint64_t Seed = 0;
  float PlayRemainTime = 0;  // seconds of play left
  eDungeonBattleType BattleType = eDungeonBattleType::Normal;

  // That team's castle; null when the record has none (an arena record made
  // without a current arena, a side that was never built).
  virtual DungeonCastleData* GetCastle(eTeamType team) { return nullptr; }
  const DungeonCastleData* GetCastle(eTeamType team) const { return const_cast<DungeonData*>(this)->GetCastle(team); }

  // Team operations, each on GetCastle(team): without a castle the getters
  // give 0 or null and the changes do nothing.
  float GetCastleHP(eTeamType team) const;
  float GetCastleHPMax(eTeamType team) const;
  void SetCastleHP(eTeamType team, float value);
  void AddCastleHP(eTeamType team, float value);
  // Health over its maximum (Mine is the player); the battle results read it.
  virtual float GetCastleHPProgress(eTeamType team) const;
  float GetCastleMP(eTeamType team) const;
  float GetCastleMPMax(eTeamType team) const;
  void SetCastleMP(eTeamType team, float value);
  void AddCastleMP(eTeamType team, float value);
  float GetCastleMPProgress(eTeamType team) const;
  float GetCastleMPRecoverySecond(eTeamType team) const;
  DungeonCardData::Slots* GetDungeonCards(eTeamType team);
  float GetDungeonCardsLength(eTeamType team) const;
  // Null for an empty slot or an index outside the two slots.
  CardData* GetDungeonCard(eTeamType team, int index) const;
  void SetDungeonCard(eTeamType team, int index, CardData* card);
  void OnShotCastleDeck(eTeamType team, const CardData* card);
  void OnRefreshCastleDeck(eTeamType team);
  void OnClearCastleDeckAll(eTeamType team);
  void OnRefreshCastleCardList(eTeamType team);

  // The portal: only an arena battle has one. Here there is none: the
  // getters give null or 0 and the changes do nothing.
  virtual DungeonPortal* GetPortal() { return nullptr; }
  virtual void SetPortalHP(float value) {}
  virtual void AddPortalHP(float value) {}
  virtual float GetPortalHP() const { return 0; }
  virtual void SetPortalSummonTime(float value) {}
  virtual void AddPortalSummonTime(float value) {}
  virtual float GetPortalSummonTime() const { return 0; }
  virtual float GetPortalSummonTimeMax() const { return 0; }
  virtual float GetPortalSummonTimeProgress() const { return 0; }
  virtual MonsterData* GetPortalMonsterData(int index) const { return nullptr; }
  virtual const MonsterList* GetPortalMonsterList() const { return nullptr; }
  // The monsters of the next wave for a budget of `cost`.
  virtual const MonsterSpawnList* GetPortalMonsterSpawnList(float cost) { return nullptr; }
};

}  // namespace qm
