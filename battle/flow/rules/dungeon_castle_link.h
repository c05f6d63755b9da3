// What the battle rules ask of a castle and its two sling slots (0 left,
// 1 right), and DungeonCastleLink, which answers it for the scene's
// castle on the same object or under it. The rules reach castles only through this, so
// they stay independent of how a castle aims and launches.
#pragma once

#include "data/table_enums.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qm {

struct CardData;
class DungeonCastle;
class DungeonShotController;
class GameActor;
class PlayerUserData;

class IDungeonCastle : public Component {
 public:
  static constexpr int SlotCount = 2;

  virtual eTeamType Team() const = 0;
  // Builds the castle for a side: its actor, turrets' owner, slots filled
  // from the hand.
  virtual void OnEnter(PlayerUserData& userData) = 0;
  virtual void OnExit() = 0;
  // The castle's hit reaction and damage picture.
  virtual void OnRefreshHP() = 0;
  // The battle's start and stop reach the castle too (a played castle
  // starts and stops its own aiming there).
  virtual void OnStartDungeon() {}
  virtual void OnStopDungeon() {}

  // Cancels an aim in progress, draws the rope at rest and turns input off;
  // the slot keeps its card and waiting actor.
  virtual void SlotExit(int index) = 0;
  virtual void SlotSetColliderEnable(int index, bool enable) = 0;
  // Mana display and readiness.
  virtual void SlotRefreshMp(int index) = 0;
  virtual bool SlotIsEmpty(int index) const = 0;
  virtual void SlotEnter(int index, CardData* card) = 0;
  // The unit waiting in the slot; null when none.
  virtual GameActor* SlotShotActor(int) const { return nullptr; }
};

class DungeonCastleLink : public IDungeonCastle {
 public:
  Ref<DungeonCastle> Castle;  // the castle on this object or under it

  eTeamType Team() const override;
  void OnEnter(PlayerUserData& userData) override;
  void OnExit() override;
  void OnRefreshHP() override;
  void OnStartDungeon() override;
  void OnStopDungeon() override;
  void SlotExit(int index) override;
  void SlotSetColliderEnable(int index, bool enable) override;
  void SlotRefreshMp(int index) override;
  // A missing slot is never empty, so nothing is entered into it.
  bool SlotIsEmpty(int index) const override;
  void SlotEnter(int index, CardData* card) override;
  GameActor* SlotShotActor(int index) const override;

 protected:
  void Awake() override;

 private:
  DungeonShotController* Slot(int index) const;
};

}  // namespace qm
