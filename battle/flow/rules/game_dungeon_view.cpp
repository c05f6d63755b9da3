/*
 * Turns the rules' decisions for one side into calls on that side's castle and its sling slots.
 * Each operation looks the castle up by team at the time of the call and does nothing when there
 * is none. The scene links arrive in two steps: LoadViewFields only stores the paths, and
 * BindViewFields later resolves them into the lists that the other methods read, so it must run
 * second.
 */
#include "battle/flow/rules/game_dungeon_view.h"

#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "engine/assets/fields.h"
#include "ui/ui_path.h"

namespace qm {

// Skips links that no longer resolve and returns the first castle of that team, or null, so
// callers must check the result.
IDungeonCastle* GameDungeonViewBase::GetCastle(eTeamType team) const {
  for (const Ref<IDungeonCastle>& ref : DungeonCastles)
    if (IDungeonCastle* castle = ref.Get(); castle && castle->Team() == team) return castle;
  return nullptr;
}

IDungeonCastle* GameDungeonViewBase::GetShotControllerCastle(eTeamType team, int index) const {
  // The index only decides whether there is an answer: any slot in range gives the same castle,
  // while -1 or SlotCount gives null.
  return index >= 0 && index < IDungeonCastle::SlotCount ? GetCastle(team) : nullptr;
}

int GameDungeonViewBase::SlotCount(eTeamType team) const {
  DungeonData* dungeon = Data::Game().GetDungeonData();
  int count = dungeon ? int(dungeon->GetDungeonCardsLength(team)) : IDungeonCastle::SlotCount;
  // A hand shorter than the castle's slots limits the count to its own length, and a longer one is
  // cut to the slots that exist.
  return count < IDungeonCastle::SlotCount ? count : IDungeonCastle::SlotCount;
}

void GameDungeonViewBase::OnExitController(eTeamType team) {
  IDungeonCastle* castle = GetCastle(team);
  if (!castle) return;
  for (int i = 0; i < SlotCount(team); ++i) castle->SlotExit(i);
}

void GameDungeonViewBase::SetContorllerEnable(eTeamType team, bool isEnable) {
  if (IDungeonCastle* castle = GetCastle(team))
    for (int i = 0; i < IDungeonCastle::SlotCount; ++i) castle->SlotSetColliderEnable(i, isEnable);
}

void GameDungeonViewBase::OnRefreshMp(eTeamType team) {
  if (IDungeonCastle* castle = GetCastle(team))
    for (int i = 0; i < IDungeonCastle::SlotCount; ++i) castle->SlotRefreshMp(i);
}

void GameDungeonViewBase::OnRefreshDeck(eTeamType team) {
  IDungeonCastle* castle = GetCastle(team);
  DungeonData* dungeon = Data::Game().GetDungeonData();
  if (!castle || !dungeon) return;
  // Occupied slots keep their card; an empty slot i takes the card at position i of the hand.
  for (int i = 0; i < IDungeonCastle::SlotCount; ++i)
    if (castle->SlotIsEmpty(i)) castle->SlotEnter(i, dungeon->GetDungeonCard(team, i));
}

void GameDungeonViewBase::OnRefreshHP(eTeamType team) {
  if (IDungeonCastle* castle = GetCastle(team)) castle->OnRefreshHP();
}

void GameDungeonViewBase::EnterCastles(GameDungeonModel& model) {
  // Entry goes by list position while ExitCastles searches by team, so the first listed castle
  // must be the one whose team is Mine for both to reach the same object.
  IDungeonCastle* castle = DungeonCastles.empty() ? nullptr : DungeonCastles[0].Get();
  if (castle && model.PlayerUserData) castle->OnEnter(*model.PlayerUserData);
}

void GameDungeonViewBase::ExitCastles() {
  if (IDungeonCastle* castle = GetCastle(eTeamType::Mine)) castle->OnExit();
}

void GameDungeonViewBase::LoadViewFields(const Fields& fields) {
  unitRootPath_ = fields.String("GoUnitRoot");
  castlePaths_ = fields.StringList("DungeonCastles");
  skinPaths_ = fields.StringList("GoMapSkins");
}

void GameDungeonViewBase::BindViewFields(const Component& owner) {
  if (!unitRootPath_.empty()) GoUnitRoot = BindPath<Transform>(owner, unitRootPath_, "GoUnitRoot");
  // Clearing first keeps a repeated bind from listing a castle twice. Paths that do not resolve
  // are left out, and the rest keep their order, which matters because EnterCastles takes the
  // first.
  DungeonCastles.clear();
  for (const std::string& path : castlePaths_)
    if (Ref<IDungeonCastle> castle = BindPath<IDungeonCastle>(owner, path, "DungeonCastles")) DungeonCastles.push_back(castle);
  GoMapSkins.clear();
  for (const std::string& path : skinPaths_)
    if (Ref<Transform> skin = BindPath<Transform>(owner, path, "GoMapSkins")) GoMapSkins.push_back(skin);
}

}  // namespace qm
