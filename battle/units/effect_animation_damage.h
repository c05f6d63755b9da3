// The floating number of a hit or a heal: a pooled animated effect whose text
// is the rounded amount, red for damage and green for healing, drawn at a
// chosen scale (bigger for a monster's arena-special hit).
#pragma once

#include <string>

#include "app/effect_kinds.h"
#include "engine/core/math.h"

namespace qm {

class TextMesh;

class EffectAnimationDamage : public EffectAnimation {
 public:
  static constexpr Color kDamageColor = Color::FromRgba8(241, 28, 33, 255);
  static constexpr Color kHealColor = Color::FromRgba8(53, 241, 28, 255);

  float scale = 1;
  // The number fades out over its last `fadeDuration` seconds of the clip,
  // starting `fadeDelay` after it plays.
  float fadeDelay = 0.55f;
  float fadeDuration = 0.25f;

  // The text under the effect's object.
  TextMesh* TextDamage() const;

  // The amount as the number shows it: the nearest whole number, halves away
  // from zero, no separators.
  static std::string Format(float value);

  void Initialize() override;
  void Play() override;
  EffectAnimationDamage& SetDamage(float damage);
  EffectAnimationDamage& SetHeal(float heal);
  EffectAnimationDamage& SetScale(float value);

  // {"fadeDelay", "fadeDuration"} plus the animation effect's.
  bool LoadFields(const Fields& fields) override;

 private:
  void SetNumber(float value, Color color);
};

}  // namespace qm
