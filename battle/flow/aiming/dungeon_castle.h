// A side's castle on the battlefield: its player record, the castle actor
// that takes the hits, its turret section and its two sling slots (index 0
// left, 1 right). Entering it places the turrets, enters the castle actor,
// gives the slots the side and fills the empty ones from the side's hand.
// DungeonCastleControl is the player's castle: it turns touches on the two
// slot panels into slot calls and the battle display's joystick, and shows
// the castle's picture by its health.
//
// Entry points. The battle view: OnEnter(side) once, OnRefreshHP whenever
// the side's castle health changes, OnExit when the view is left (it also
// returns the slots' waiting actors to the pool); the PvP view:
// OnStartDungeon / OnStopDungeon. The battle rules reach the slots through
// ShotControllers to refill them and switch their input.
#pragma once

#include <string>
#include <vector>

#include "battle/flow/aiming/dungeon_shot_controller.h"

namespace qm {

class CastleActor;
class ClipPlayer;
class PlayerUserData;
struct PointerEventData;

// The castle's turret section; the battle's stage sections supply it.
class IDungeonCastleTurrets {
 public:
  virtual ~IDungeonCastleTurrets() = default;
  // Places the castle's two turrets for the side.
  virtual void OnEnter(PlayerUserData& userData) = 0;
};

class DungeonCastle : public Component {
 public:
  static constexpr std::string_view CastleActorName = "Castle";

  PlayerUserData* userData = nullptr;  // the side's record, owned by the live state for the battle
  Ref<ClipPlayer> AnimationCastle;
  Ref<SpriteRenderer> SpriteCastle;
  Ref<qm::CastleActor> CastleActor;  // the castle's child, else one from the actor pool
  std::vector<Ref<DungeonShotController>> ShotControllers;
  IDungeonCastleTurrets* DungeonStageSectionTerret = nullptr;  // a component under the castle

  eTeamType TeamType() const;

  virtual void OnEnter(PlayerUserData& side);
  virtual void OnStartDungeon() {}
  virtual void OnStopDungeon() {}
  virtual void OnExit();
  virtual void OnRefreshHP();
  // Fills each empty slot from the hand entry of its index.
  void OnRefreshDeck();

  // {"slots": ["child path", ...], "animation": "path", "sprite": "path"}
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Bind();

 private:
  void EnterCastleActor();
  std::vector<std::string> slotPaths_{"Slot_0", "Slot_1"};
  std::string animationPath_, spritePath_ = "Sprite";
  bool castleFromPool_ = false;
};

class DungeonCastleControl : public DungeonCastle {
 public:
  void OnRefreshHP() override;

  // Bound to the two slot panels' pointer events.
  void OnPointerDownLeft(PointerEventData& data) { OnPointerDown(0, data); }
  void OnPointerDragLeft(PointerEventData& data) { OnPointerDrag(0, data); }
  void OnPointerUpLeft(PointerEventData& data) { OnPointerUp(0); }
  void OnPointerDownRight(PointerEventData& data) { OnPointerDown(1, data); }
  void OnPointerDragRight(PointerEventData& data) { OnPointerDrag(1, data); }
  void OnPointerUpRight(PointerEventData& data) { OnPointerUp(1); }

  void OnPointerDown(DungeonShotController* controller, PointerEventData& data);
  void OnPointerDrag(DungeonShotController* controller, PointerEventData& data);
  void OnPointerUp(DungeonShotController* controller);
  static Vector3 GetWorldPosition(const PointerEventData& data);

  // {"touchLeft": "path", "touchRight": "path"} plus the castle's fields:
  // the objects whose EventTrigger takes the slots' touches.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void OnPointerDown(int slot, PointerEventData& data);
  void OnPointerDrag(int slot, PointerEventData& data);
  void OnPointerUp(int slot);
  DungeonShotController* Slot(int index) const;
  // The touch's world point: the pointer's raycast hit on the field, the
  // finger's point seen through the press's camera when it is over the
  // screen-drawn display, or, when the drag left every raycast target, the
  // last point it had.
  Vector3 TouchPosition(int slot, const PointerEventData& data);
  std::string touchPaths_[2] = {"TouchLeft", "TouchRight"};
  Vector3 lastTouch_[2];
};

}  // namespace qm
