// The look of a skill card on the field: its card picture (or its skin's),
// a grey copy over it that mana fills from the bottom, a glow the battle
// rules switch, and a flash when the card becomes affordable.
#pragma once

#include "battle/units/game_actor.h"
#include "engine/render/material.h"

namespace qm {

class Sprite;
class SpriteRenderer;
class SkillActorModel;

class SkillActorView : public GameActorView {
 public:
  static constexpr std::string_view SortLayerMine = "SkillProjectile";
  static constexpr std::string_view SortLayerOpponent = "SkillProjectile_Opponent";

  Ref<SkillActorModel> SkillModel;
  MaterialPropertyBlock materialPropertyBlock;
  MaterialPropertyBlock materialPropertyBlockGreyScale;

  GameActorModel* ActorModel() const override;
  Vector2 FloorPoint() const override;
  void OnEnter(GameActorModel& model) override;
  void SetSortLayer(std::string_view layerName) override;
  void OnGrayScale(bool isGrayScale) override;
  void OnFillAmount(float amount) override;
  // A flash fading from 1 to 0 over `duration` seconds.
  void OnHitEffect(float duration);

  // The card picture (object "Sprite"), the grey copy over it (object
  // "GreyScale") and the glow (object "Glow"); null when the template lacks one.
  SpriteRenderer* Renderer() const;
  SpriteRenderer* GreyScaleRenderer() const;
  GameObject* Glow() const;
  const Sprite* CardSprite() const;

 private:
  // The picture the skin or the skill's catalogue entry names; null keeps the template's.
  const Sprite* PictureFor(const SkillActorModel& model) const;
};

}  // namespace qm
