/*
 * Draws the obstacle from its model. Entry binds the template's children, stores the model, sets
 * the picture and then sizes the bar, since OnHP needs both the bar and the model. Damage starts a
 * red flash whose reset to white is a task owned by this object, while the bar changes only when
 * OnHP is called.
 */
#include "battle/units/obstacle_actor_view.h"

#include <algorithm>
#include <cmath>

#include "app/resource_manager.h"
#include "battle/units/battle_fx.h"
#include "battle/units/battle_sorting_layers.h"
#include "data/table_monster.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace qm {

void ObstacleActorView::BindParts() {
  HP = transform().Find("HP");
  if (Transform* picture = transform().Find("Sprite"))
    sprite = picture->gameObject().GetComponent<SpriteRenderer>();
}

void ObstacleActorView::OnEnter(GameActorModel& model) {
  battle::InstallSortingLayers();
  BindParts();
  GameActorView::OnEnter(model);
  ObstacleModel = dynamic_cast<ObstacleActorModel*>(&model);
  const TableObstacleData* row = ObstacleModel ? ObstacleModel->tableObstacleData : nullptr;
  if (SpriteRenderer* picture = sprite.Get()) {
    // A missing row clears the picture, so one from an earlier use cannot remain. White likewise
    // removes a tint left by an unfinished flash.
    picture->SetSprite(row ? ResourceManager::GetSprite(row->sprite_name) : nullptr);
    picture->SetColor(Color::White());
  }
  OnHP();
}

void ObstacleActorView::OnHP() {
  ObstacleActorModel* model = ObstacleModel.Get();
  Transform* bar = HP.Get();
  if (!bar || !model) return;
  float max = model->HPMAX();
  // With 2 of 5 hits left the share is 0.4. A maximum of 0 gives an empty bar instead of a
  // division by zero.
  float share = max > 0 ? model->HP() / max : 0.f;
  if (!std::isfinite(share)) share = 0;
  Vector3 scale = bar->localScale();
  scale.x = std::max(0.f, share);
  bar->SetLocalScale(scale);
}

void ObstacleActorView::OnDamage(float atk, eDamageFlags flags) {
  GameActorView::OnDamage(atk, flags);
  // Cancels the previous flash's pending reset, which would otherwise turn the new flash white too
  // early. It covers every task owned by this object, so another task started under the same owner
  // would stop here too.
  Engine::Get().tasks().StopOwner(gameObject());
  CorColorEffect();
}

void ObstacleActorView::CorColorEffect() {
  SpriteRenderer* picture = sprite.Get();
  if (!picture || !gameObject().activeInHierarchy()) return;
  picture->SetColor(Color::Red());
  TaskOptions options;
  options.owner = &gameObject();
  // The task runs a frame later, when the renderer may be gone, so it holds a Ref and checks it
  // again.
  Ref<SpriteRenderer> flashed = picture;
  Engine::Get().tasks().Start(Routine{}.WaitFrames(1).Do([flashed] {
    if (SpriteRenderer* p = flashed.Get()) p->SetColor(Color::White());
  }),
                              options);
}

void ObstacleActorView::OnAffectHitFx(AffectData& affect) {
  GameActorView::OnAffectHitFx(affect);
  battle::ShowEffect("Effect_Hit", transform().position());
}

}  // namespace qm
