/*
 * Computes level values as plain functions without state; the rate formula compares two
 * neighbouring raw levels to decide on rounding.
 */
#include "foundation/util_level.h"

#include <cmath>
#include <limits>

namespace qm::Util {

// nearbyint follows the current rounding mode, which is half to even by default.
float RoundHalfEven(float value) { return std::nearbyint(value); }

float CalcValueToIncrease(int unit, float value, float increace) {
  if (unit < 2) return value;
  float grown = float(unit - 1) * increace;
  return RoundHalfEven(value + grown);
}

float CalcValueToIncreaseToRatePrev(int unit, float value, float increace, float increaceRate) {
  if (unit > 1) {
    float power = std::pow(increaceRate, float(unit - 1));
    float product = power * value;
    float grown = float(unit - 1) * increace;
    return product + grown;
  }
  return std::trunc(value);
}

float CalcValueToIncreaseToRate(int unit, float value, float increace, float increaceRate) {
  if (unit < 2) return value;
  // At unit 2 the previous value is the truncated base: value 0.5, increace 0.1 and rate 1 compare
  // 0.6 with 0, so 0.6 stays unrounded.
  float prev = CalcValueToIncreaseToRatePrev(unit - 1, value, increace, increaceRate);
  float cur = CalcValueToIncreaseToRatePrev(unit, value, increace, increaceRate);
  if (cur - prev < 1) return cur;
  return RoundHalfEven(cur);
}

float DivideByZero(float left, float right) {
  if (left == 0) return 0;
  // The sign of a zero right counts: 5 by -0 gives minus infinity.
  if (right == 0) return std::copysign(std::numeric_limits<float>::infinity(), left) * std::copysign(1.0f, right);
  return left / right;
}

}  // namespace qm::Util
