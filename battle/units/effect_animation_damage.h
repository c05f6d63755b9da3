// The floating number of a hit or a heal: a pooled animated effect whose text
// is the rounded amount, red for damage and green for healing, drawn at a
// chosen scale (bigger for a monster's arena-special hit). Numbers on one
// target spread over places of their own, the newest drawn on top.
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
  // The place this number took on its target; -1 while unplaced.
  int place = -1;
  // The number fades out over its last `fadeDuration` seconds of the clip,
  // starting `fadeDelay` after it plays.
  float fadeDelay = 0.55f;
  float fadeDuration = 0.25f;

  // The text under the effect's object.
  TextMesh* TextDamage() const;

  // The amount as the number shows it: the nearest whole number, halves away
  // from zero, no separators.
  static std::string Format(float value);
  // How far from the target's head point a number in `place` starts: places
  // climb by more than a number's height, alternating sides, and wrap after
  // kPlaces so a long melee keeps its numbers near the unit.
  static constexpr int kPlaces = 6;
  static Vector2 PlaceOffset(int place);
  // Draws above the numbers of lower `rank` (their age order on a target).
  void SetDrawOrder(int rank);

  void Initialize() override;
  void Play() override;
  EffectAnimationDamage& SetDamage(float damage);
  EffectAnimationDamage& SetHeal(float heal);
  EffectAnimationDamage& SetScale(float value);

  // {"fadeDelay", "fadeDuration"} plus the animation effect's.
  bool LoadFields(const Fields& fields) override;

 private:
  static constexpr int kBaseOrder = 20;  // the template's order for the text
  void SetNumber(float value, Color color);
};

}  // namespace qm
