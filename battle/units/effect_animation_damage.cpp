/*
 * Shows an amount as text that fades out while its effect plays. Initialize clears what the last
 * use left, the setters fill in amount, colour and scale, and Play applies the scale and starts
 * the fade. SetScale only stores its value, so it has to come after Initialize and before Play.
 */
#include "battle/units/effect_animation_damage.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/text/text_mesh.h"
#include "engine/tween/tween_system.h"

namespace qm {

TextMesh* EffectAnimationDamage::TextDamage() const { return gameObject().GetComponentInChildren<TextMesh>(true); }

std::string EffectAnimationDamage::Format(float value) {
  if (!std::isfinite(value)) return "0";
  const double rounded = std::round(double(value));
  char text[32];
  // A value such as -0.3 rounds to negative zero, which would print as "-0".
  std::snprintf(text, sizeof text, "%.0f", rounded == 0 ? 0.0 : rounded);
  return text;
}

Vector2 EffectAnimationDamage::PlaceOffset(int place) {
  // Brings any place into 0 to 5, negative ones too: -1 becomes 5 and 6 becomes 0.
  place = ((place % kPlaces) + kPlaces) % kPlaces;
  if (place == 0) return {0, 0};
  // A number is 0.42 high and pops to 1.25 times that as it appears.
  constexpr float kStep = 0.6f, kSide = 0.24f;
  // Place 1 gives (0.24, 0.6) and place 2 gives (-0.24, 1.2).
  return {place % 2 == 1 ? kSide : -kSide, place * kStep};
}

void EffectAnimationDamage::SetDrawOrder(int rank) {
  if (TextMesh* text = TextDamage()) text->SetSortingOrder(kBaseOrder + rank);
}

void EffectAnimationDamage::Initialize() {
  EffectAnimation::Initialize();
  scale = 1;
  place = -1;
  // A fade still running from the last use would dim the new number.
  Engine::Get().Service<TweenSystem>().KillTarget(*this);
}

void EffectAnimationDamage::Play() {
  EffectAnimation::Play();
  transform().SetLocalScale({scale, scale, scale});
  TextMesh* text = TextDamage();
  if (!text || fadeDuration <= 0) return;
  Engine::Get()
      .Service<TweenSystem>()
      .Number(1.f, 0.f, fadeDuration,
              [this](float a) {
                if (TextMesh* t = TextDamage()) {
                  // Only alpha changes, so the damage or heal colour stays.
                  Color c = t->color();
                  c.a = a;
                  t->SetColor(c);
                }
              })
      .SetDelay(fadeDelay)
      .SetEase(Ease::Linear)
      .SetTarget(*this);
}

void EffectAnimationDamage::SetNumber(float value, Color color) {
  TextMesh* text = TextDamage();
  if (!text) return;
  // Both colours are fully opaque, which also undoes the fade of an earlier use.
  text->SetColor(color);
  text->SetText(Format(value));
}

EffectAnimationDamage& EffectAnimationDamage::SetDamage(float damage) {
  SetNumber(damage, kDamageColor);
  return *this;
}

EffectAnimationDamage& EffectAnimationDamage::SetHeal(float heal) {
  SetNumber(heal, kHealColor);
  return *this;
}

EffectAnimationDamage& EffectAnimationDamage::SetScale(float value) {
  scale = value;
  return *this;
}

bool EffectAnimationDamage::LoadFields(const Fields& fields) {
  fadeDelay = fields.Float("fadeDelay", fadeDelay);
  fadeDuration = fields.Float("fadeDuration", fadeDuration);
  return EffectAnimation::LoadFields(fields);
}

}  // namespace qm
