/*
 * Holds the state of an arena battle and forwards portal queries to the DungeonPortal it owns. The
 * constructor builds the portal, then the castle with its starting mana and recovery, and last
 * applies the tutorial setup, which overwrites parts of both. Portal and Castle may each be null,
 * so the accessors answer with 0 or null and the setters do nothing in that case.
 */
#include "battle/flow/dungeon_arena_data.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/table_data.h"

namespace qm {

namespace {

AbilityData* PortalAbility(const DungeonPortal* portal) {
  return portal && portal->PortalData ? portal->PortalData->Ability.get() : nullptr;
}

// Removes one occurrence at most; later duplicates stay, and an absent key changes nothing.
void RemoveFirst(std::vector<std::string>& list, const std::string& key) {
  auto it = std::find(list.begin(), list.end(), key);
  if (it != list.end()) list.erase(it);
}

}  // namespace

DungeonArenaData::DungeonArenaData(GameData& game) {
  if (!game.GetCurrentArenaData()) return;
  Portal = std::make_unique<DungeonPortal>(game);
  // A live state without the sides' maker has no arena side to build on.
  if (game.ArenaUserData) Castle = std::make_unique<DungeonCastleData>(*game.ArenaUserData);
  if (Castle) {
    Castle->StageMP = TableData::GetDefineValue("DefineValue_INITIAL_WAVE_MANA");
    // The rune value is a fraction added to 1: 0.2 makes the recovery figure 1.2 times as large.
    Castle->StageMPRecoverySecond *= 1 + game.GetArtifactValue("Rune_UserMPTime");
  }
  if (!game.IsTutorialComplete(eTutorialType::Battle)) SetUpBattleTutorial();
}

void DungeonArenaData::SetUpBattleTutorial() {
  if (Castle) {
    OnClearCastleDeckAll(eTeamType::Mine);
    OnRefreshCastleCardList(eTeamType::Mine);
    // The queue is reordered after the card list refresh and before the deck refresh, so the
    // latter finds Card_10002 first and Card_10001 second. Taking each key out beforehand avoids a
    // second copy further back.
    std::vector<std::string>& queue = Castle->Card.CardKeyList;
    RemoveFirst(queue, "Card_10002");
    RemoveFirst(queue, "Card_10001");
    queue.insert(queue.begin(), "Card_10002");
    queue.insert(queue.begin() + 1, "Card_10001");
    OnRefreshCastleDeck(eTeamType::Mine);
  }
  if (AbilityData* ability = PortalAbility(Portal.get())) {
    ability->SetStatMax(eStatType::Hp, 150);
    ability->SetStat(eStatType::Hp, 150, false);
  }
  // Four fifths of the wait are already gathered: with a maximum of 10 the timer starts at 8.
  if (Portal) Portal->SummonTime = Portal->SummonTimeMax * 0.8f;
}

void DungeonArenaData::SetPortalHP(float value) {
  // Sets the value as given, without the limits that AddPortalHP applies.
  if (AbilityData* ability = PortalAbility(Portal.get())) ability->SetStat(eStatType::Hp, value, false);
}

void DungeonArenaData::AddPortalHP(float value) {
  AbilityData* ability = PortalAbility(Portal.get());
  if (!ability) return;
  // A negative maximum counts as 0, since std::clamp needs its lower bound not to exceed the
  // upper. With 100 of 150 health, adding 80 gives 150 and adding -120 gives 0.
  const float max = std::max(ability->GetStatMax(eStatType::Hp), 0.f);
  ability->SetStat(eStatType::Hp, std::clamp(ability->GetStat(eStatType::Hp) + value, 0.f, max), false);
}

float DungeonArenaData::GetPortalHP() const {
  const AbilityData* ability = PortalAbility(Portal.get());
  return ability ? ability->GetStat(eStatType::Hp) : 0.f;
}

void DungeonArenaData::SetPortalSummonTime(float value) {
  if (Portal) Portal->SummonTime = value;
}

void DungeonArenaData::AddPortalSummonTime(float value) {
  // The sum is not limited, so the timer can pass SummonTimeMax or fall below 0.
  if (Portal) Portal->SummonTime += value;
}

float DungeonArenaData::GetPortalSummonTime() const { return Portal ? Portal->SummonTime : 0.f; }

float DungeonArenaData::GetPortalSummonTimeMax() const { return Portal ? Portal->SummonTimeMax : 0.f; }

float DungeonArenaData::GetPortalSummonTimeProgress() const {
  if (!Portal || Portal->SummonTimeMax == 0) return 0;
  return Portal->SummonTime / Portal->SummonTimeMax;
}

MonsterData* DungeonArenaData::GetPortalMonsterData(int index) const {
  // The negative test has to come before the cast, which would turn -1 into a huge index.
  if (!Portal || index < 0 || size_t(index) >= Portal->ArenaMonsterList.size()) return nullptr;
  return Portal->ArenaMonsterList[size_t(index)].get();
}

const DungeonData::MonsterList* DungeonArenaData::GetPortalMonsterList() const {
  return Portal ? &Portal->ArenaMonsterList : nullptr;
}

const DungeonData::MonsterSpawnList* DungeonArenaData::GetPortalMonsterSpawnList(float cost) {
  // Each call draws a new wave and overwrites the previous one behind the same pointer.
  return Portal ? &Portal->GetMonsterSpawnList(cost) : nullptr;
}

}  // namespace qm
