/*
 * Passes the battle rules' calls on to the scene's castle and its slot controllers. Awake looks
 * the castle up once; the calls read that reference again and, when it yields nothing, do nothing
 * or give a neutral answer: None, false or null. Slot calls go through Slot, which makes the
 * castle and range checks for them.
 */
#include "battle/flow/rules/dungeon_castle_link.h"

#include "battle/flow/aiming/base_shot_controller.h"
#include "battle/flow/aiming/dungeon_castle.h"
#include "battle/flow/aiming/dungeon_shot_controller.h"

namespace qm {

void DungeonCastleLink::Awake() { Castle = Ref<DungeonCastle>(gameObject().GetComponentInChildren<DungeonCastle>(true)); }

// Null for no castle, an index outside the castle's list or an unset entry, so callers must check.
// With two controllers, -1 and 2 both give null.
DungeonShotController* DungeonCastleLink::Slot(int index) const {
  DungeonCastle* castle = Castle.Get();
  if (!castle || index < 0 || index >= int(castle->ShotControllers.size())) return nullptr;
  return castle->ShotControllers[size_t(index)].Get();
}

eTeamType DungeonCastleLink::Team() const {
  DungeonCastle* castle = Castle.Get();
  return castle ? castle->TeamType() : eTeamType::None;
}

void DungeonCastleLink::OnEnter(PlayerUserData& userData) {
  DungeonCastle* castle = Castle.Get();
  if (!castle) return;
  // The castle template holds no turrets; the scene puts them beside it.
  if (!castle->DungeonStageSectionTerret)
    castle->DungeonStageSectionTerret = gameObject().GetComponentInChildren<IDungeonCastleTurrets>(true);
  // Comes after the turret lookup, so the castle already holds its turret section when it is
  // entered.
  castle->OnEnter(userData);
}

void DungeonCastleLink::OnExit() {
  if (DungeonCastle* castle = Castle.Get()) castle->OnExit();
}

void DungeonCastleLink::OnRefreshHP() {
  if (DungeonCastle* castle = Castle.Get()) castle->OnRefreshHP();
}

void DungeonCastleLink::OnStartDungeon() {
  if (DungeonCastle* castle = Castle.Get()) castle->OnStartDungeon();
}

void DungeonCastleLink::OnStopDungeon() {
  if (DungeonCastle* castle = Castle.Get()) castle->OnStopDungeon();
}

void DungeonCastleLink::SlotExit(int index) {
  if (DungeonShotController* slot = Slot(index)) slot->OnExit();
}

void DungeonCastleLink::SlotSetColliderEnable(int index, bool enable) {
  if (DungeonShotController* slot = Slot(index)) slot->SetColliderEnable(enable);
}

void DungeonCastleLink::SlotRefreshMp(int index) {
  if (DungeonShotController* slot = Slot(index)) slot->OnRefreshMp();
}

bool DungeonCastleLink::SlotIsEmpty(int index) const {
  DungeonShotController* slot = Slot(index);
  return slot && slot->IsEmpty();
}

void DungeonCastleLink::SlotEnter(int index, CardData* card) {
  if (DungeonShotController* slot = Slot(index)) slot->OnEnter(card);
}

// Walks from slot to shot controller to unit; a gap at any step gives null.
GameActor* DungeonCastleLink::SlotShotActor(int index) const {
  DungeonShotController* slot = Slot(index);
  BaseShotController* controller = slot ? slot->shotController.Get() : nullptr;
  return controller ? controller->ShotActor() : nullptr;
}

}  // namespace qm
