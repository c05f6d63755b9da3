// The obstacle's view: its picture from the UI atlas, a bar of the hits it
// has left, and a one-frame red flash on each hit.
#pragma once

#include "battle/units/obstacle_actor_model.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

namespace qm {

class ObstacleActorView : public GameActorView {
 public:
  Ref<ObstacleActorModel> ObstacleModel;
  // From the template: the bar's fill on the child "HP" (its x scale is the
  // share left) and the picture on the child "Sprite".
  Ref<Transform> HP;
  Ref<SpriteRenderer> sprite;

  GameActorModel* ActorModel() const override { return ObstacleModel.Get(); }
  void OnEnter(GameActorModel& model) override;
  void OnDamage(float atk, eDamageFlags flags) override;
  void OnAffectHitFx(AffectData& affect) override;
  // The bar's x scale becomes the health share, never below 0.
  void OnHP();

 private:
  // The template's parts, found again at each entry: references taken
  // before a spawn read as gone.
  void BindParts();
  // Red now, white again on the next frame.
  void CorColorEffect();
};

}  // namespace qm
