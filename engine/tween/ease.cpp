/*
 * Computes eased progress in closed form and converts ease values to and from their spelled names.
 * EvaluateEase settles both ends itself and then picks one formula, with small helpers for the
 * bounce and power families. The name table is indexed by the enum's numeric value, so EaseName
 * and ParseEase rely on both lists being in the same order. Nothing is remembered between calls.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace qm {
namespace {

constexpr float kPiF = 3.14159265358979323846f;

// Four arcs of one parabola, each shifted to its own low point and lifted to 0, 0.75, 0.9375 or
// 0.984375, so that neighbouring arcs meet at 1. For t = 0.5 the second arc applies: t becomes
// about -0.045, the square term gives 0.015625 and the result is 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In and in-out forms of a power ease of degree `n`.
float InPow(float t, int n) { return std::pow(t, float(n)); }
float OutPow(float t, int n) { return 1 - std::pow(1 - t, float(n)); }
float InOutPow(float t, int n) {
  return t < 0.5f ? std::pow(2.0f, float(n - 1)) * std::pow(t, float(n)) : 1 - std::pow(-2 * t + 2, float(n)) / 2;
}

// A new ease needs its name at the matching position and a larger array size; for an index past
// the end EaseName answers "Linear".
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // Some formulas only come near their ends, such as InExpo with 2^-10 at t = 0, so the exact 0
  // and 1 are returned up front.
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  constexpr float c1 = kBackOvershoot;
  constexpr float c2 = c1 * 1.525f;
  constexpr float c3 = c1 + 1;
  constexpr float elasticW = 2 * kPiF / kElasticPeriod;
  constexpr float elasticInOutW = 2 * kPiF / (kElasticPeriod * 1.5f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPiF / 2);
    case Ease::OutSine: return std::sin(t * kPiF / 2);
    case Ease::InOutSine: return -(std::cos(kPiF * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    // The phase puts a zero crossing a quarter period from the end, so the
    // curve meets 0 and 1 exactly at its ends.
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t - 1 - kElasticPeriod / 4) * elasticW);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t - kElasticPeriod / 4) * elasticW) + 1;
    case Ease::InOutElastic: {
      float s = kElasticPeriod * 1.5f / 4;
      float u = 2 * t - 1;
      return t < 0.5f ? -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * elasticInOutW)
                      : 0.5f * std::pow(2.0f, -10 * u) * std::sin((u - s) * elasticInOutW) + 1;
    }
    // Dips below zero first: t = 0.5 gives about 0.338 - 0.425 = -0.088.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enumerators, which then runs as linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  size_t i = size_t(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return Ease(i);
  return std::nullopt;
}

}  // namespace qm
