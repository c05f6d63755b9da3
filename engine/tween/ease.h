// The standard easing functions by type, used by tweens (and by anything else
// that shapes a 0..1 progress: camera zooms, UI slides, scroll jumps).
#pragma once

#include <optional>
#include <string_view>

namespace qm {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// What a tween uses when no ease was set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Back overshoot and elastic period (as a fraction of the duration; in-out
// stretches it by 1.5), the usual published constants.
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;

// Eased progress for `t` in [0, 1]: 0 at 0 and 1 at 1; back and elastic leave
// the range on the way. `t` outside [0, 1] is clamped.
float EvaluateEase(Ease ease, float t);

// "OutQuad" and so on, as data files spell them.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace qm
