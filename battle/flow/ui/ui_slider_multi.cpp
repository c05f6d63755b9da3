/*
 * Animates two image fills with a pair of tweens that are made once, kept paused, and replayed for
 * each change. Init rebuilds the pair and puts both fills on a value; SetValue gives each tween a
 * new range and restarts it. The next change starts from the last value sent, not from what is on
 * screen. With isFade set, each change also shows the group and fades it out after a delay.
 */
#include "battle/flow/ui/ui_slider_multi.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

TweenOf<float> MakeFillTween(Component& owner, const Ref<Image>& fill, float duration, Ease ease) {
  Image* image = fill.Get();
  float start = image ? image->fillAmount() : 1;
  Ref<Image> weak = fill;
  TweenOf<float> tween = Engine::Get().Service<TweenSystem>().FromTo<float>(start, 1.0f, duration, [weak](float v) {
    if (Image* i = weak.Get()) i->SetFillAmount(v);
  });
  // Auto-kill is off so a finished tween can be restarted, and the pause keeps the new tween from
  // running toward its initial end of 1.
  tween.SetTarget(owner).SetEase(ease).SetAutoKill(false).Pause();
  return tween;
}

void SetFill(const Ref<Image>& fill, float value) {
  if (Image* image = fill.Get()) image->SetFillAmount(value);
}

void Restart(TweenOf<float>& tween, float start, float end, float delay, std::function<void()> done) {
  tween.ChangeValues(start, end);
  tween.SetDelay(delay);
  tween.OnComplete([done = std::move(done)] {
    if (done) done();
  });
  tween.Restart(true);
  tween.Play();
}

}  // namespace

bool UISliderMulti::LoadFields(const Fields& fields) {
  const char* names[4] = {"AlphaGroup", "Background", "BackFill", "FrontFill"};
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(names[i]);
  backDuration = fields.Float("backDuration", backDuration);
  frontDuration = fields.Float("frontDuration", frontDuration);
  backDelay = fields.Float("backDelay", backDelay);
  frontDelay = fields.Float("frontDelay", frontDelay);
  isFade = fields.Bool("isFade", isFade);
  fadeOutDelay = fields.Float("fadeOutDelay", fadeOutDelay);
  return fields.ok();
}

void UISliderMulti::Awake() {
  AlphaGroup = paths_[0].empty() ? Ref<CanvasGroup>(gameObject().GetComponent<CanvasGroup>())
                                 : BindPath<CanvasGroup>(*this, paths_[0], "AlphaGroup");
  Background = BindPath<Image>(*this, paths_[1], "Background");
  BackFill = BindPath<Image>(*this, paths_[2], "BackFill");
  FrontFill = BindPath<Image>(*this, paths_[3], "FrontFill");
}

void UISliderMulti::MakeTweens() {
  // An active tween keeps the duration it was made with; Init kills both, so changed durations
  // take effect there.
  if (!backTweener.IsActive()) backTweener = MakeFillTween(*this, BackFill, backDuration, Ease::InCubic);
  if (!frontTweener.IsActive()) frontTweener = MakeFillTween(*this, FrontFill, frontDuration, Ease::OutQuad);
}

void UISliderMulti::Init(float value) {
  frontFillValue = backFillValue = 1;
  backTweener.Kill();
  frontTweener.Kill();
  MakeTweens();
  SetFill(FrontFill, value);
  SetFill(BackFill, value);
  frontFillValue = backFillValue = value;
  SetAlpha(0);
}

void UISliderMulti::SetValue(float value, std::function<void()> frontEnd, std::function<void()> backEnd) {
  TweenSystem& tweens = Engine::Get().Service<TweenSystem>();
  if (isFade) {
    TweenId id = TweenId::Of(this);
    // Ends the fade of an earlier change, which would otherwise dim the bar during this one. With
    // the default delay of 1 s, the bar is fully transparent 1.5 s after the last change.
    tweens.Kill(id);
    SetAlpha(1);
    tweens.Number(1.0f, 0.0f, 0.5f, [this](float a) { SetAlpha(a); }).SetTarget(*this).SetDelay(fadeOutDelay).SetId(id);
  }
  // A bar never entered still animates: the tweens are made on first use.
  MakeTweens();
  // If 0.6 is sent and then 0.3 midway, the second run starts at 0.6 wherever the fill stood. By
  // default the front arrives after 0.52 s and the back after 0.65 s.
  Restart(frontTweener, frontFillValue, value, frontDelay, std::move(frontEnd));
  Restart(backTweener, backFillValue, value, backDelay, std::move(backEnd));
  frontFillValue = backFillValue = value;
}

void UISliderMulti::SetAlpha(float alpha) {
  // Keeps a bar that never fades visible, although Init asks for alpha 0.
  if (!isFade) return;
  if (CanvasGroup* group = AlphaGroup.Get()) group->SetAlpha(alpha);
}

void UISliderMulti::CompleteTweens() {
  // The playing test matters: a tween not yet used is paused with an end of 1, and completing it
  // would fill the bar.
  if (frontTweener.IsActive() && frontTweener.IsPlaying()) frontTweener.Complete();
  if (backTweener.IsActive() && backTweener.IsPlaying()) backTweener.Complete();
}

void UISliderMulti::OnEnter() {
  CompleteTweens();
  gameObject().SetActive(true);
}

void UISliderMulti::OnExit() {
  CompleteTweens();
  gameObject().SetActive(false);
}

}  // namespace qm
