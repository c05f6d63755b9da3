/*
 * Turns a fill fraction into the x scale of two sprites and shows or hides the whole bar through
 * the alpha of its three renderers. Init() places the fills without a tween and hides the bar;
 * SetValue() then shows it, tweens both fills and queues the fade-out. The fade carries an id made
 * from the bar's transform, which SetValue() and SetDisable() share to cancel it. A piece whose
 * path finds nothing is skipped, so a bar may lack one.
 */
#include "battle/units/game_actor_hp.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_system.h"

namespace qm {
namespace {

constexpr float kFadeDuration = 0.5f;

TweenSystem& Tweens() { return Engine::Get().Service<TweenSystem>(); }

}  // namespace

Transform* GameActorHP::FillBack() const {
  return fillBack_.Get(FillBackPath, [this] { return transform().Find(FillBackPath); });
}
Transform* GameActorHP::FillFront() const {
  return fillFront_.Get(FillFrontPath, [this] { return transform().Find(FillFrontPath); });
}

SpriteRenderer* GameActorHP::RendererAt(const ChildCache<SpriteRenderer>& cache, const std::string& path) const {
  return cache.Get(path, [&]() -> SpriteRenderer* {
    Transform* t = transform().Find(path);
    return t ? t->gameObject().GetComponentInChildren<SpriteRenderer>(true) : nullptr;
  });
}

SpriteRenderer* GameActorHP::SpriteBG() const { return RendererAt(spriteBG_, SpriteBGPath); }
SpriteRenderer* GameActorHP::SpriteFillBack() const { return RendererAt(spriteFillBack_, FillBackPath); }
SpriteRenderer* GameActorHP::SpriteFillFront() const { return RendererAt(spriteFillFront_, FillFrontPath); }

void GameActorHP::Init(float value) {
  frontFillValue = 1;
  backFillValue = 1;
  SetAmount(FillBack(), value);
  SetAmount(FillFront(), value);
  SetAlpha(0);
}

void GameActorHP::SetColor(Color main, Color border) {
  auto keepAlpha = [](SpriteRenderer* r, Color c) {
    if (!r) return;
    // Only the tint changes: recolouring a bar hidden by Init() must not make it appear.
    c.a = r->color().a;
    r->SetColor(c);
  };
  keepAlpha(SpriteFillFront(), main);
  keepAlpha(SpriteBG(), border);
}

void GameActorHP::SetValue(float value) {
  TweenSystem& tweens = Tweens();
  const TweenId fadeId = TweenId::Of(&transform());
  // A fade still running from the previous change would go on lowering the alpha that the next
  // line sets to 1.
  tweens.Kill(fadeId);
  SetAlpha(1);
  tweens.Number(1.f, 0.f, kFadeDuration, [this](float a) { SetAlpha(a); })
      .SetDelay(fadeOutDelay)
      .SetEase(kDefaultEase)
      .SetId(fadeId)
      .SetTarget(*this);
  Transform* back = FillBack();
  Transform* front = FillFront();
  if (back) tweens.KillTarget(*back);
  if (front) tweens.KillTarget(*front);
  // With the default timings the back fill moves from 0 to 0.65 s, the front from 0.02 to 0.52 s,
  // and the fade runs from 1 to 1.5 s.
  if (back) tweens.ScaleX(*back, value, backDuration).SetEase(Ease::Linear).SetDelay(backDelay);
  if (front) tweens.ScaleX(*front, value, frontDuration).SetEase(Ease::Linear).SetDelay(frontDelay);
  // These hold the goal at once, while GetAmount() reads the scale in mid-tween.
  frontFillValue = value;
  backFillValue = value;
}

void GameActorHP::SetDisable() {
  Tweens().Kill(TweenId::Of(&transform()));
  SetAlpha(0);
}

void GameActorHP::SetAlpha(float alpha) {
  for (SpriteRenderer* r : {SpriteBG(), SpriteFillFront(), SpriteFillBack()}) {
    if (!r) continue;
    Color c = r->color();
    c.a = alpha;
    r->SetColor(c);
  }
}

float GameActorHP::Alpha() const {
  SpriteRenderer* bg = SpriteBG();
  return bg ? bg->color().a : 0;
}

void GameActorHP::SetAmount(Transform* fill, float value) {
  // The value goes in unclamped as the x scale; y and z keep the template's size.
  if (!fill) return;
  Vector3 s = fill->localScale();
  fill->SetLocalScale({value, s.y, s.z});
}

float GameActorHP::GetAmount(const Transform* fill) { return fill ? fill->localScale().x : 0; }

bool GameActorHP::LoadFields(const Fields& fields) {
  // Each current value is passed as its own default, so an absent key leaves it as it was.
  FillBackPath = fields.String("FillBack", FillBackPath);
  FillFrontPath = fields.String("FillFront", FillFrontPath);
  SpriteBGPath = fields.String("SpriteBG", SpriteBGPath);
  backDuration = fields.Float("backDuration", backDuration);
  frontDuration = fields.Float("frontDuration", frontDuration);
  backDelay = fields.Float("backDelay", backDelay);
  frontDelay = fields.Float("frontDelay", frontDelay);
  fadeOutDelay = fields.Float("fadeOutDelay", fadeOutDelay);
  return true;
}

}  // namespace qm
