// What the battle rules ask of a castle and its two sling slots (0 left,
// 1 right). The scene's castles are reached through this interface, so the
// rules stay independent of how a castle aims and launches.
#pragma once

#include "data/table_enums.h"
#include "engine/core/object.h"

namespace qm {

struct CardData;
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

  // Cancels an aim in progress, draws the rope at rest and turns input off;
  // the slot keeps its card and waiting actor.
  virtual void SlotExit(int index) = 0;
  virtual void SlotSetColliderEnable(int index, bool enable) = 0;
  // Mana display and readiness.
  virtual void SlotRefreshMp(int index) = 0;
  virtual bool SlotIsEmpty(int index) const = 0;
  virtual void SlotEnter(int index, CardData* card) = 0;
};

}  // namespace qm
