/*
 * Loads a colour effect's template fields, passing the factor through SetFactor so values outside
 * 0..1 are clamped.
 */
#include "engine/ui/ui_color_effect.h"

#include "engine/ui/ui_fields.h"

namespace qm {

bool UiColorEffect::LoadFields(const Fields& f) {
  SetFactor(f.Float("factor", factor_));
  color_ = f.Colour("color", color_);
  ReadEnum<ColorEffectMode>(f, "mode", {{"Tint", ColorEffectMode::Tint}, {"Grayscale", ColorEffectMode::Grayscale}}, mode_);
  return f.ok();
}

}  // namespace qm
