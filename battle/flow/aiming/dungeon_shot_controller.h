// One sling slot of a castle (index 0 left, 1 right): it takes a card from
// the hand, picks the shot controller of the card's kind, brings the card's
// actor in with the appear animation, draws the rope and band, passes
// touches to the controller, shows whether the card is affordable, plays the
// sling sounds, and after a launch lets the band snap back (0.5 s of game
// time, elastic) before "ShotControllerReady" (the side's eTeamType) asks the
// game states to refill the side's empty slots.
//
// Entry points. The castle: SetTeamType on entry, then EnterController and
// EnterAnimation per empty slot. The battle view: OnEnter(card) to refill an
// empty slot, OnRefreshMp when mana changes, SetColliderEnable with the
// "ShotCollider*Enable" value (true when play starts), OnExit when the battle
// state is entered and when play ends, OnLeaveBattle when the battle is left.
// Touches (the player's castle or the castle AI): OnPointerDown /
// OnPointerDrag with world positions, OnPointerUp. UI messages:
// "ShotControllEnter" on every accepted-input press, "ShotControllCancel"
// on a release that does not launch.
#pragma once

#include <string>

#include "battle/flow/aiming/shot_controller_appear.h"
#include "battle/flow/aiming/shot_controller_character.h"
#include "battle/flow/aiming/shot_controller_skill.h"
#include "engine/tween/tween.h"

namespace qm {

class LineRenderer;
class ParticleSystem;
class SpriteRenderer;

class DungeonShotController : public Component {
 public:
  static constexpr float SnapBackSeconds = 0.5f;
  static constexpr float ArrivalSeconds = 0.05f;
  static constexpr std::string_view DragSound = "Sound_SFX_Action_42";
  static constexpr std::string_view ReleaseSound = "Sound_SFX_Action_43";

  qm::CardData* CardData = nullptr;  // null: the slot is empty
  eTeamType teamType = eTeamType::None;
  Ref<LineRenderer> lineRopeLeft;
  Ref<LineRenderer> lineRopeRight;
  Ref<SpriteRenderer> spriteBand;
  float bandWidth = 1;
  Ref<BaseShotController> shotController;  // one of the two below, both children of the slot
  Ref<ShotControllerCharacter> shotControllerCharacter;
  Ref<ShotControllerSkill> shotControllerSkill;
  Ref<ShotControllerAppear> shotContorllerAppear;
  Ref<ParticleSystem> particleReady;
  Ref<ParticleSystem> particleCharge;
  bool isController = false;
  bool isMpEffect = false;
  bool isDragSound = false;

  // The band's rest position in the slot's space.
  Vector2 ropeStartPosition() const;

  void SetTeamType(eTeamType team);
  bool IsEmpty() const { return CardData == nullptr; }
  void OnEnter(qm::CardData* cardData);
  void EnterController(qm::CardData* cardData);
  void EnterAnimation();
  void OnClear() { CardData = nullptr; }
  void OnRefreshMp();
  // True lets presses in; false only ends an aim in progress.
  void SetColliderEnable(bool isEnable);
  // Ends an aim and keeps input off until SetColliderEnable(true).
  void OnExit();
  // The waiting actors are outside the actor registry: they go back to the
  // actor pool here, before the battle's scene goes.
  void OnLeaveBattle();
  bool OnPointerDown(Vector3 position);
  bool OnPointerDrag(Vector3 position);
  void OnPointerUp();
  void UpdateDrag();
  void UpdateRopePosition(Vector3 position);
  void UpdateMineRopePosition(Vector3 position);
  void UpdateEnemyRopePosition(Vector3 position);

  // {"bandWidth": 1, and paths from the slot: "ropeLeft", "ropeRight",
  //  "band", "character", "skill", "appear", "particleReady", "particleCharge"}
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Bind();
  Tween bandTween_;
  std::string ropeLeftPath_ = "RopeLeft", ropeRightPath_ = "RopeRight", bandPath_ = "Band";
  std::string characterPath_ = "ShotControllerCharacter", skillPath_ = "ShotControllerSkill";
  std::string appearPath_ = "Appear", readyPath_ = "ParticleReady", chargePath_ = "ParticleCharge";
};

}  // namespace qm
