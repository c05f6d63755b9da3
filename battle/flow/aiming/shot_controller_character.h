// The shot controller of character cards: the card's unit waits in the slot,
// aims with a circle of its own radius, pulls up to its slide speed times its
// slide duration, draws the indicator of its sling type and launches with
// "CharacterShot".
#pragma once

#include "battle/flow/aiming/base_shot_controller.h"

namespace qm {

class UnitCharacter;

class ShotControllerCharacter : public BaseShotController {
 public:
  Ref<UnitCharacter> characterUnit;

  GameActor* ShotActor() const override;
  float Radius() const override;
  float WallRadius() const override { return Radius(); }
  Vector2 Rectangle() const override { return {}; }
  Vector2 WallRectangle() const override { return {}; }
  float GetMaxDistance() const override;
  void CheckVirticalControl() override { isVerticalControl = false; }
  void SetActor(GameActor* actor) override;
  // A fresh unit of the card from the actor pool, posed for the slot; null
  // when the pool cannot make one.
  GameActor* CreateActor(qm::CardData* cardData) override;
  // By the card's sling type; none for a card without a character row.
  qm::Indicator* CreateIndicator() override;
  void OnShot() override;
  void OnLaunchEffect() override;
  void OnGlow(bool isGlow) override;
  void ShowActorMpEffect() override;
  void OnClear() override;
};

}  // namespace qm
