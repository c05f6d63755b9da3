// The kinds of pooled effect, by what ends them: EffectAnimation (its clip,
// or a duration counted from the take, then an end delay), EffectParticle
// (a duration or its particles stopping; never while looping), EffectSprite
// (a duration), EffectTween (its tween's duration, then an end delay) and
// EffectSkeleton (only a caller's End). All their waits run on game time.
#pragma once

#include "app/base_effect.h"
#include "engine/core/scheduler.h"
#include "engine/tween/ease.h"

namespace qm {

class AnimationPlayer;
class ParticleSystem;
class Sprite;
class SpriteRenderer;

class EffectAnimation : public BaseEffect {
 public:
  float endDelay = 0;
  // The object's animation player (or the first under it).
  AnimationPlayer* Player() const;

  void Initialize() override;
  void Play() override;
  bool LoadFields(const Fields& fields) override;

 private:
  // Stops the clip, then ends after the end delay.
  void CallAnim_End();
  bool ending_ = false;
};

class EffectParticle : public BaseEffect {
 public:
  ParticleSystem* Particle() const;
  void Play() override;
};

class EffectSprite : public BaseEffect {
 public:
  SpriteRenderer* Renderer() const;
  EffectSprite& SetSprite(const Sprite* sprite);
  void Play() override;
};

// Plays a scale punch on its object: from `fromScale` to `toScale` with
// `ease`, its duration the tween's.
class EffectTween : public BaseEffect {
 public:
  float endDelay = 0;
  float tweenDuration = 0.3f;
  float fromScale = 0;
  float toScale = 1;
  Ease ease = Ease::OutBack;

  void Initialize() override;
  void Play() override;
  void End() override;
  bool LoadFields(const Fields& fields) override;
};

class EffectSkeleton : public BaseEffect {};

}  // namespace qm
