// The portal's view: its picture by the health left ("Portal_1" to
// "Portal_3" of the portal catalogue), the radial summon gauge, its idle and
// hurt animation states and the damage number over it.
#pragma once

#include "app/sprite_renderer_fill.h"
#include "battle/units/portal_actor_model.h"
#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

namespace qm {

class PortalActorView : public GameActorView {
 public:
  static constexpr std::string_view Portal_1 = "Portal_1";
  static constexpr std::string_view Portal_2 = "Portal_2";
  static constexpr std::string_view Portal_3 = "Portal_3";

  Ref<PortalActorModel> PortalModel;
  // From the template: the animator on the view, the picture on its child
  // "Sprite", the gauge on its child "Gauge".
  Ref<Animator> animator;
  Ref<qm::SpriteRenderer> SpriteRenderer;
  Ref<SpriteRendererFill> SpriteGauge;
  // The last number shown.
  float shownDamage = 0;

  GameActorModel* ActorModel() const override { return PortalModel.Get(); }
  void OnEnter(GameActorModel& model) override;
  void OnDamage(float atk, eDamageFlags flags) override;
  virtual void OnDamageEffect(float atk, eDamageFlags flags);
  // 0..1 of the gauge's circle.
  void SetCooltime(float fill);

  bool HasAnimator() const override { return bool(animator); }
  Animator* GetAnimator() const { return animator.Get(); }
  // Cross-fades over 0.2 s while the view is shown.
  void SetAnimation(std::string_view name) override;
  // The swirl turns steadily whatever clip plays.
  void LateUpdate() override;
  static constexpr float kTurnDegreesPerSecond = 50;
  float turn = 0;
  float GetCurrentAnimationLength() const override;

  // The picture for a health share: above 0.8, above 0.5, else.
  static std::string_view PictureFor(float share);

 private:
  // The template's parts, found again at each entry: references taken
  // before a spawn read as gone.
  void BindParts();
  // Nothing when the catalogue lacks the entry.
  void ShowPicture(std::string_view key);
};

}  // namespace qm
