/*
 * Draws the portal from the parts of its template. Entry finds the parts and binds the model, then
 * sets the first animation and picture; after that each hit picks the picture again from the
 * health left, while LateUpdate keeps it turning. A missing part, model or catalogue entry is
 * passed over without an error, so the rest of the view goes on working.
 */
#include "battle/units/portal_actor_view.h"

#include <cmath>

#include "app/resource_data.h"
#include "app/resource_manager.h"
#include "app/sprite_renderer_fill.h"
#include "battle/units/base_hit.h"
#include "battle/units/battle_sorting_layers.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace qm {
namespace {

constexpr float kCrossFadeSeconds = 0.2f;

}  // namespace

void PortalActorView::BindParts() {
  animator = gameObject().GetComponent<Animator>();
  if (Transform* sprite = transform().Find("Sprite"))
    SpriteRenderer = sprite->gameObject().GetComponent<qm::SpriteRenderer>();
  if (Transform* gauge = transform().Find("Gauge"))
    SpriteGauge = gauge->gameObject().GetComponent<SpriteRendererFill>();
}

void PortalActorView::OnEnter(GameActorModel& model) {
  battle::InstallSortingLayers();
  // The parts come first: the scale, the cross-fade and the picture below are skipped while their
  // references are empty.
  BindParts();
  PortalModel = dynamic_cast<PortalActorModel*>(&model);
  GameActorView::OnEnter(model);
  if (qm::SpriteRenderer* picture = SpriteRenderer.Get()) picture->transform().SetLocalScale(Vector3::One());
  SetAnimation("Init_Portal");
  ShowPicture(Portal_1);
}

void PortalActorView::OnDamage(float atk, eDamageFlags flags) {
  GameActorView::OnDamage(atk, flags);
  OnDamageEffect(atk, flags);
}

void PortalActorView::OnDamageEffect(float atk, eDamageFlags flags) {
  shownDamage = atk;
  battle::ShowDamageNumber(atk, transform().position());
  PortalActorModel* model = PortalModel.Get();
  if (!model) return;
  // A maximum of zero counts as no health, which avoids the division and gives Portal_3.
  float max = model->HPMAX();
  ShowPicture(PictureFor(max > 0 ? model->HP() / max : 0));
}

// A share exactly on a limit gets the lower picture: of 1000 health, 801 gives Portal_1, 800 gives
// Portal_2 and 500 gives Portal_3.
std::string_view PortalActorView::PictureFor(float share) {
  if (share > 0.8f) return Portal_1;
  if (share > 0.5f) return Portal_2;
  return Portal_3;
}

void PortalActorView::ShowPicture(std::string_view key) {
  qm::SpriteRenderer* picture = SpriteRenderer.Get();
  ResourceManager* resources = ResourceManager::Instance();
  const ResourcePortalData* entry = resources && picture ? resources->GetResourcePortal(key) : nullptr;
  if (const Sprite* sprite = entry ? entry->Sprite() : nullptr) picture->SetSprite(sprite);
}

void PortalActorView::SetCooltime(float fill) {
  if (SpriteRendererFill* gauge = SpriteGauge.Get()) gauge->SetFill(fill);
}

void PortalActorView::SetAnimation(std::string_view name) {
  GameActorView::SetAnimation(name);
  Animator* a = animator.Get();
  if (!a || !gameObject().activeInHierarchy()) return;
  // The fade is passed as a share of the current state's length: 0.2 s in a state of 2 s is 0.1. A
  // state without length is switched at once.
  float length = a->GetCurrentAnimatorStateInfo().length;
  a->CrossFade(name, length > 0 ? kCrossFadeSeconds / length : 0);
}

void PortalActorView::LateUpdate() {
  qm::SpriteRenderer* picture = SpriteRenderer.Get();
  if (!picture) return;
  // Wrapping at 360 keeps the angle small, so float precision holds in a long battle. At 50
  // degrees a second a full turn takes 7.2 s.
  turn = std::fmod(turn + float(Engine::Get().time().deltaTime) * kTurnDegreesPerSecond, 360.f);
  picture->transform().SetLocalEulerAngles({0, 0, -turn});
}

float PortalActorView::GetCurrentAnimationLength() const {
  Animator* a = animator.Get();
  return a ? a->GetCurrentAnimatorStateInfo().length : 0.f;
}

}  // namespace qm
