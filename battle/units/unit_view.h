// The view of a moving unit as the simulation sees it: the animation state it
// plays (attack clips overridden by the unit's attack motion), its clip
// length and speed, the clip events it sends the unit, its flip, sprite spin
// and draw order, the status looks it shows, and the death fade whose end
// returns the unit to its pool. Drawing comes with the battle display.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "battle/units/game_actor.h"
#include "engine/animation/clip.h"
#include "engine/core/scheduler.h"

namespace qm {

class GameUnit;
class GameUnitModel;

class GameUnitView : public GameActorView {
 public:
  Ref<GameUnit> unit;
  float spriteAngle = 0;
  bool dustEffect = false;
  bool ghost = false;
  bool hpBar = true;
  bool fading = false;
  float animatorSpeed = 1;
  // The last damage number shown and how it was drawn.
  float shownDamage = 0;
  eDamageFlags shownFlags = eDamageFlags::Normal;
  // The status looks being shown, by effect key.
  std::set<std::string, std::less<>> abnormalLooks;

  GameActorModel* ActorModel() const override;
  GameUnitModel* UnitModel() const;
  Vector2 ShotPoint() const override;
  Vector2 FloorPoint() const override;

  // Binds the view to its unit and resets what a new spawn shows.
  virtual void OnEnter(GameUnit& owner);
  void OnExit() override;

  // The clip a state plays: the attack state follows the attack motion
  // ("UnitAttackMelee", "UnitAttackRange", "UnitAttackJump"), the others are
  // "Unit" + the state's name.
  std::string ClipNameFor(std::string_view state) const;
  void SetAnimation(std::string_view name) override;
  bool HasAnimator() const override { return true; }
  float AnimatorSpeed() const override { return animatorSpeed; }
  void SetAnimatorSpeed(float speed) override { animatorSpeed = speed; }
  float GetCurrentAnimationLength() const override;
  // Advances the clip by scaled seconds and sends its events to the unit.
  void StepAnimation(float deltaTime);

  void OnDamage(float atk, eDamageFlags flags) override {
    shownDamage = atk;
    shownFlags = flags;
  }
  void SetDustEffect(bool on) { dustEffect = on; }
  void OnGhost(bool on) { ghost = on; }
  void OnHPBar(bool on) { hpBar = on; }
  virtual void OnRefreshHP() {}
  virtual void OnHealEffect(float hp) {}
  virtual void OnAddRuneEffect(std::string_view key) {}
  virtual void OnRemoveRuneEffect(std::string_view key) {}
  virtual void OnEnterSpecialAttack(const TableActionData* row) {}
  void OnPlayAbnormal(std::string_view key) { abnormalLooks.emplace(key); }
  void OnStopAbnormal(std::string_view key);
  void OnAnimationTimeScale(float scale) { animatorSpeed = scale; }
  // Fades the unit out over `duration` scaled seconds, then calls `done`.
  void OnFadeEffect(float duration, std::function<void()> done);

 private:
  ClipRef clip_;
  double clipTime_ = 0;
  size_t nextEvent_ = 0;
  TaskHandle fade_;
};

class UnitCharacterView : public GameUnitView {};
class UnitMonsterView : public GameUnitView {};

}  // namespace qm
