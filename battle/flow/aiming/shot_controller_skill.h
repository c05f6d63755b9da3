// The shot controller of skill cards: the card's actor waits in the slot, a
// small probe is swept (circle 0.1, box 0.1 x 0.1) while the indicator shows
// the skill's area, the pull reaches 17, a "Skill_10008" card sweeps the
// field's centre line, and the launch goes out as "SkillShot". While the
// banner shows, the units the skill would hit are drawn above it.
#pragma once

#include "battle/flow/aiming/base_shot_controller.h"
#include "battle/units/skill_actor.h"

namespace qm {

class ShotControllerSkill : public BaseShotController {
 public:
  static constexpr float MaxDistance = 17;
  static constexpr float RaiseSortOrder = 11100;

  Ref<SkillActor> skillActor;

  GameActor* ShotActor() const override { return skillActor.Get(); }
  float Radius() const override;
  float WallRadius() const override { return 0.1f; }
  Vector2 Rectangle() const override;
  Vector2 WallRectangle() const override { return {0.1f, 0.1f}; }
  float GetMaxDistance() const override { return MaxDistance; }
  void CheckVirticalControl() override;
  void SetActor(GameActor* actor) override;
  // A fresh skill actor of the card from the actor pool, posed for the
  // slot; null when the pool cannot make one.
  GameActor* CreateActor(qm::CardData* cardData) override;
  qm::Indicator* CreateIndicator() override;
  void OnShot() override;
  void OnLaunchEffect() override;
  void OnGlow(bool isGlow) override;
  void ShowActorMpEffect() override;
  void OnClear() override;

 private:
  float Stat(eStatType type) const;
  // The units the skill would hit at the destination, drawn above the banner.
  void RaiseTargets();
};

}  // namespace qm
