// The turret's view: a body and an arm that turns towards the target (the
// arm drawn 5 over the body, both 100 over the units at their height), its
// facing, where its shots leave, and its idle and attack clips, stepped on
// the battle's fixed step so the clip's "OnAttack" fires the shot.
#pragma once

#include "battle/units/turret_actor_model.h"
#include "engine/animation/clip.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

namespace qm {

class TurretActor;

class TurretActorView : public GameActorView {
 public:
  static constexpr int kAddSortOrder = 100;
  static constexpr int kArmOverBody = 5;

  // From the template: the children "Body" and "Arm" with their pictures,
  // and "OffsetShot" under the arm.
  Ref<SpriteRenderer> SpriteRendererBody;
  Ref<SpriteRenderer> SpriteRendererArm;
  Ref<Transform> OffsetShot;
  Ref<TurretActorModel> TerretModel;
  // Where the clip events go.
  Ref<TurretActor> AnimationActorReceiver;

  GameActorModel* ActorModel() const override { return TerretModel.Get(); }
  // OffsetShot in the view's space, on the side the turret faces.
  Vector2 ShotPoint() const override;
  void OnEnter(GameActorModel& model) override;
  // Mirrored facing right, plain facing left: a pooled view mirrored in an
  // earlier use must not stay so.
  void ReflashFlip() override;
  void OnSortOrder(int order) override;
  // Turns the arm towards `target`, measured from the way the turret faces.
  void UpdateTarget(const GameActor& target);
  Vector2 ConvertBonePoint(float x, float y) const;

  // The clip of a state is "Turret" + its name ("TurretAttack").
  void SetAnimation(std::string_view name) override;
  bool HasAnimator() const override { return true; }
  float GetCurrentAnimationLength() const override { return clip_ ? clip_->length : 0.f; }
  // Advances the clip by scaled seconds and sends its events to the turret.
  void StepAnimation(float deltaTime);

 private:
  // The template's parts, found again at each entry: references taken
  // before a spawn read as gone.
  void BindParts();

  ClipRef clip_;
  double clipTime_ = 0;
  size_t nextEvent_ = 0;
};

}  // namespace qm
