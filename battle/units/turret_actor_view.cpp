/*
 * Draws a turret from two sprites and steps its clips. Entry binds the child parts and the model
 * before anything reads them; from then on the model's flip flag decides the scale, the zero
 * direction of the arm and the side of the muzzle. SetAnimation picks a clip and rewinds it, and
 * StepAnimation moves it on and hands its events to the receiving turret, whose handler may switch
 * the clip or end the view.
 */
#include "battle/units/turret_actor_view.h"

#include <cmath>

#include "app/resource_data.h"
#include "app/resource_manager.h"
#include "battle/units/battle_sorting_layers.h"
#include "battle/units/turret_actor.h"
#include "engine/animation/animation_system.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/event_message.h"
#include "foundation/util_geometry.h"

namespace qm {

void TurretActorView::BindParts() {
  if (Transform* body = transform().Find("Body"))
    SpriteRendererBody = body->gameObject().GetComponent<SpriteRenderer>();
  if (Transform* arm = transform().Find("Arm"))
    SpriteRendererArm = arm->gameObject().GetComponent<SpriteRenderer>();
  OffsetShot = transform().FindDeep("OffsetShot");
}

void TurretActorView::OnEnter(GameActorModel& model) {
  battle::InstallSortingLayers();
  BindParts();
  // Set before the base entry, because ActorModel() and ReflashFlip answer from this reference.
  TerretModel = dynamic_cast<TurretActorModel*>(&model);
  ResourceManager* resources = ResourceManager::Instance();
  if (const ResourceTurretData* entry = resources ? resources->GetResourceTurret("Turret") : nullptr) {
    if (SpriteRenderer* body = SpriteRendererBody.Get()) body->SetSprite(entry->SpriteBody());
    if (SpriteRenderer* arm = SpriteRendererArm.Get()) arm->SetSprite(entry->SpriteArm());
  }
  SetAddSortOrder(kAddSortOrder);
  GameActorView::OnEnter(model);
  OnEnterAnimation();
  ReflashFlip();
}

void TurretActorView::ReflashFlip() {
  TurretActorModel* model = TerretModel.Get();
  bool mirrored = model && model->IsFlipX;
  transform().SetLocalScale({mirrored ? -1.f : 1.f, 1, 1});
}

void TurretActorView::OnSortOrder(int order) {
  GameActorView::OnSortOrder(order);
  // With the 100 set on entry, an order of 20 puts the body at 120 and the arm at 125.
  if (SpriteRenderer* body = SpriteRendererBody.Get()) body->SetSortingOrder(order + addSortOrder);
  if (SpriteRenderer* arm = SpriteRendererArm.Get()) arm->SetSortingOrder(order + addSortOrder + kArmOverBody);
}

void TurretActorView::UpdateTarget(const GameActor& target) {
  TurretActorModel* model = TerretModel.Get();
  Vector3 forward = model && model->IsFlipX ? Vector3{-1, 0, 0} : Vector3{1, 0, 0};
  Vector3 direction = target.position() - transform().position();
  float angle = Util::Vector3AngleWith360(forward, direction);
  if (SpriteRenderer* arm = SpriteRendererArm.Get()) arm->transform().SetRotation(Quaternion::Euler(0, 0, angle));
}

Vector2 TurretActorView::ConvertBonePoint(float x, float y) const {
  Vector3 local = transform().InverseTransformPoint({x, y, 0});
  return {local.x, local.y};
}

Vector2 TurretActorView::ShotPoint() const {
  Transform* shot = OffsetShot.Get();
  if (!shot) return {};
  Vector3 world = shot->position();
  Vector2 p = ConvertBonePoint(world.x, world.y);
  TurretActorModel* model = TerretModel.Get();
  // The sign comes from the facing alone: a local x of 0.6 or -0.6 gives -0.6 when flipped and 0.6
  // otherwise.
  p.x = model && model->IsFlipX ? -std::fabs(p.x) : std::fabs(p.x);
  return p;
}

void TurretActorView::SetAnimation(std::string_view name) {
  animationName = std::string(name);
  // An inactive view records the name but keeps its clip, time and event index.
  if (!gameObject().activeInHierarchy()) return;
  clip_ = Engine::Get().Service<AnimationSystem>().library().FindClip("Turret" + std::string(name));
  clipTime_ = 0;
  nextEvent_ = 0;
}

void TurretActorView::StepAnimation(float deltaTime) {
  if (!clip_) return;
  clipTime_ += deltaTime;
  ClipRef playing = clip_;
  // A long step can send several events. The loop ends once a handler has switched clips, as
  // nextEvent_ then counts in the new clip.
  while (playing == clip_ && nextEvent_ < playing->events.size() &&
         playing->events[nextEvent_].time <= clipTime_ + kClipTimeSlack) {
    const ClipEvent& event = playing->events[nextEvent_++];
    TurretActor* turret = AnimationActorReceiver.Get();
    if (event.function != "OnEvent" || !turret) continue;
    MessageHandle msg = EventMessageManager::CreateMessage(event.argument);
    Ref<TurretActorView> self(this);
    turret->OnEvent(*msg, true);
    // The handler may have ended this view, so no member may be touched before this test.
    if (!self) return;
  }
  if (playing == clip_ && playing->loop && playing->length > 0 && clipTime_ >= playing->length) {
    // Keeps the overshoot: a clip of 1.0 s at 1.02 s goes on from 0.02.
    clipTime_ -= playing->length;
    nextEvent_ = 0;
  }
}

}  // namespace qm
