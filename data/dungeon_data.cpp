/*
 * Passes each team operation on to the castle that GetCastle finds for the team. GetCastle is
 * virtual and gives null in this base class, so a derived record supplies the castles and these
 * methods work on them unchanged. The null test in each method lets callers ask about a team
 * without a castle.
 */
#include "data/dungeon_data.h"

#include "data/table_data.h"

namespace qm {

DungeonData::DungeonData() : PlayRemainTime(TableData::GetDefineValue("DefineValue_DUNGEON_PLAYTIME_SECOND")) {}

float DungeonData::GetCastleHP(eTeamType team) const {
  const DungeonCastleData* castle = GetCastle(team);
  return castle ? castle->GetHP() : 0.f;
}

float DungeonData::GetCastleHPMax(eTeamType team) const {
  const DungeonCastleData* castle = GetCastle(team);
  return castle ? castle->GetHPMax() : 0.f;
}

// Stores the value as given, while AddCastleHP holds the result between 0 and the maximum.
void DungeonData::SetCastleHP(eTeamType team, float value) {
  if (DungeonCastleData* castle = GetCastle(team)) castle->SetHP(value);
}

void DungeonData::AddCastleHP(eTeamType team, float value) {
  if (DungeonCastleData* castle = GetCastle(team)) castle->AddHP(value);
}

// Gives 0 both for a missing castle and for one whose maximum is 0.
float DungeonData::GetCastleHPProgress(eTeamType team) const {
  const DungeonCastleData* castle = GetCastle(team);
  return castle ? castle->GetHPProgress() : 0.f;
}

float DungeonData::GetCastleMP(eTeamType team) const {
  const DungeonCastleData* castle = GetCastle(team);
  return castle ? castle->GetMP() : 0.f;
}

float DungeonData::GetCastleMPMax(eTeamType team) const {
  const DungeonCastleData* castle = GetCastle(team);
  return castle ? castle->GetMPMax() : 0.f;
}

void DungeonData::SetCastleMP(eTeamType team, float value) {
  if (DungeonCastleData* castle = GetCastle(team)) castle->SetMP(value);
}

void DungeonData::AddCastleMP(eTeamType team, float value) {
  if (DungeonCastleData* castle = GetCastle(team)) castle->AddMP(value);
}

float DungeonData::GetCastleMPProgress(eTeamType team) const {
  const DungeonCastleData* castle = GetCastle(team);
  return castle ? castle->GetMPProgress() : 0.f;
}

float DungeonData::GetCastleMPRecoverySecond(eTeamType team) const {
  const DungeonCastleData* castle = GetCastle(team);
  return castle ? castle->GetMPRecoverySecond() : 0.f;
}

// Points into the castle itself, so writes through it change the hand and the pointer must not
// outlive the castle.
DungeonCardData::Slots* DungeonData::GetDungeonCards(eTeamType team) {
  DungeonCastleData* castle = GetCastle(team);
  return castle ? &castle->Card.Cards : nullptr;
}

// Counts slots, not cards: 2 for a castle even while both are empty.
float DungeonData::GetDungeonCardsLength(eTeamType team) const {
  return GetCastle(team) ? float(DungeonCardData::kSlotCount) : 0.f;
}

CardData* DungeonData::GetDungeonCard(eTeamType team, int index) const {
  const DungeonCastleData* castle = GetCastle(team);
  if (!castle || index < 0 || index >= DungeonCardData::kSlotCount) return nullptr;
  return castle->Card.Cards[size_t(index)];
}

// Changes the slot alone. The key of the card it replaces does not go back to the queue, as it
// does in OnShotCastleDeck.
void DungeonData::SetDungeonCard(eTeamType team, int index, CardData* card) {
  DungeonCastleData* castle = GetCastle(team);
  if (!castle || index < 0 || index >= DungeonCardData::kSlotCount) return;
  castle->Card.Cards[size_t(index)] = card;
}

void DungeonData::OnShotCastleDeck(eTeamType team, const CardData* card) {
  if (DungeonCastleData* castle = GetCastle(team)) castle->Card.OnShotCastleDeck(card);
}

void DungeonData::OnRefreshCastleDeck(eTeamType team) {
  if (DungeonCastleData* castle = GetCastle(team)) castle->Card.OnRefreshCastleDeck();
}

// Empties the queue along with the slots, so the next refresh builds and shuffles a new one.
void DungeonData::OnClearCastleDeckAll(eTeamType team) {
  if (DungeonCastleData* castle = GetCastle(team)) castle->Card.OnClearCastleDeckAll();
}

// Has no effect while the queue still holds keys; clear first to force a new queue.
void DungeonData::OnRefreshCastleCardList(eTeamType team) {
  if (DungeonCastleData* castle = GetCastle(team)) castle->Card.OnRefreshCastleCardList();
}

}  // namespace qm
