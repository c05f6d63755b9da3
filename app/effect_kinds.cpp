/*
 * Each kind starts its visual in Play and arranges the wait that later calls End, so Initialize
 * has to run before Play on each use. A wait may outlive the use it was started for, so the waits
 * are tied to the object, to its handle or to AfterThisUse. Where an end delay exists, it is a
 * second wait between the visual's finish and the real end.
 */
#include "app/effect_kinds.h"

#include "app/animation_player.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_system.h"
#include "foundation/util_wait.h"

namespace qm {

AnimationPlayer* EffectAnimation::Player() const { return gameObject().GetComponentInChildren<AnimationPlayer>(true); }

void EffectAnimation::Initialize() {
  BaseEffect::Initialize();
  // The duration counts from here, not from Play: taken at 10 s with a duration of 2 and played at
  // 11 s, the effect starts to end at 12 s.
  startTime = float(Engine::Get().time().time);
  ending_ = false;
}

void EffectAnimation::Play() {
  AnimationPlayer* player = Player();
  ending_ = false;
  // The clip ends the effect only if it doesn't loop and no duration is set. A looping clip, or no
  // player at all, without a duration leaves the end to a caller.
  bool endsWithClip = player && !player->IsLoop && duration <= 0;
  if (player) player->OnPlay(endsWithClip ? std::function<void()>([this] { CallAnim_End(); }) : nullptr);
  if (duration > 0) {
    // The player cancels only its own task, so this wait survives its play and end.
    TaskOptions options;
    options.owner = &gameObject();
    // Copied so that the wait keeps this play's values even if the fields change.
    float start = startTime, length = duration;
    Engine::Get().tasks().Start(Routine{[start, length] {
                                          return Wait::Until([start, length] { return Util::IsPassTime(start, length); });
                                        },
                                        [this] {
                                          CallAnim_End();
                                          return Wait::Done();
                                        }},
                                options);
  }
}

void EffectAnimation::CallAnim_End() {
  // The first end wins. The flag is set before OnStop, so a call that came back here during the
  // stop would return at once.
  if (ending_) return;
  ending_ = true;
  if (AnimationPlayer* player = Player()) player->OnStop();
  if (endDelay > 0) AfterThisUse(endDelay, [this] { End(); });
  else End();
}

bool EffectAnimation::LoadFields(const Fields& fields) {
  endDelay = fields.Float("endDelay", endDelay);
  return BaseEffect::LoadFields(fields);
}

ParticleSystem* EffectParticle::Particle() const { return gameObject().GetComponentInChildren<ParticleSystem>(true); }

void EffectParticle::Play() {
  ParticleSystem* particle = Particle();
  if (particle) particle->Play();
  if (isLoop) return;
  TaskOptions options;
  options.owner = &gameObject();
  if (duration > 0) {
    AfterThisUse(duration, [this] { End(); });
    return;
  }
  // The handle identifies the object this play began on. If it no longer resolves, the predicate
  // lets the wait finish and the next step skips End, so the component isn't touched. A missing
  // particle system also finishes the wait, but then End does run.
  ObjectHandle use = gameObject().handle();
  Engine::Get().tasks().Start(Routine{[this, use] {
                                        return Wait::Until([this, use] {
                                          if (!Engine::Get().world().Resolve(use)) return true;
                                          ParticleSystem* p = Particle();
                                          return !p || !p->isPlaying();
                                        });
                                      },
                                      [this, use] {
                                        if (Engine::Get().world().Resolve(use)) End();
                                        return Wait::Done();
                                      }},
                              options);
}

SpriteRenderer* EffectSprite::Renderer() const { return gameObject().GetComponentInChildren<SpriteRenderer>(true); }

EffectSprite& EffectSprite::SetSprite(const Sprite* sprite) {
  if (SpriteRenderer* renderer = Renderer()) renderer->SetSprite(sprite);
  return *this;
}

void EffectSprite::Play() { AfterThisUse(duration, [this] { End(); }); }

void EffectTween::Initialize() {
  BaseEffect::Initialize();
  duration = tweenDuration;
  // Stops tweens left on the transform from an earlier use, which would otherwise compete with the
  // new scale.
  Engine::Get().Service<TweenSystem>().KillTarget(transform());
}

void EffectTween::Play() {
  transform().SetLocalScale(Vector3::One() * fromScale);
  Engine::Get().Service<TweenSystem>().Scale(transform(), toScale, tweenDuration).SetEase(ease);
  AfterThisUse(duration, [this] { End(); });
}

void EffectTween::End() {
  // The delayed call names BaseEffect::End, because the virtual End would come back here and start
  // the delay again without end. A tween of 0.3 s with an end delay of 0.2 s ends after 0.5 s.
  if (endDelay > 0) AfterThisUse(endDelay, [this] { BaseEffect::End(); });
  else BaseEffect::End();
}

bool EffectTween::LoadFields(const Fields& fields) {
  endDelay = fields.Float("endDelay", endDelay);
  tweenDuration = fields.Float("tweenDuration", tweenDuration);
  fromScale = fields.Float("fromScale", fromScale);
  toScale = fields.Float("toScale", toScale);
  if (fields.Has("ease")) {
    std::string name = fields.String("ease");
    // An unknown name is reported and leaves the ease as it was.
    if (auto parsed = ParseEase(name)) ease = *parsed;
    else fields.Error("ease", "unknown ease '" + name + "'");
  }
  return BaseEffect::LoadFields(fields);
}

}  // namespace qm
