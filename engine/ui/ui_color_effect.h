// A colour effect over a widget and everything below it, driven by one 0..1
// factor (a tween or a clip animates it): Tint pushes colours toward the
// effect colour, Grayscale takes the colour out. Factor 0 changes nothing.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

enum class ColorEffectMode { Tint, Grayscale };

class UiColorEffect : public Component {
 public:
  float factor() const { return factor_; }
  void SetFactor(float f) { factor_ = mathf::Clamp01(f); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  ColorEffectMode mode() const { return mode_; }
  void SetMode(ColorEffectMode m) { mode_ = m; }

  // "factor", "color", "mode" ("Tint"/"Grayscale").
  bool LoadFields(const Fields& fields) override;

 private:
  float factor_ = 0;
  Color color_ = Color::White();
  ColorEffectMode mode_ = ColorEffectMode::Tint;
};

}  // namespace qm
