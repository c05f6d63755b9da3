// Util's level formulas: the prices, stats, experience and rewards of
// levelled items grow by them. 32-bit float steps throughout; rounding to a
// whole number sends an exact half to the even neighbour (2.5 gives 2).
#pragma once

namespace qm::Util {

float RoundHalfEven(float value);

// value below unit 2; otherwise value + (unit - 1) x increace, rounded.
float CalcValueToIncrease(int unit, float value, float increace);
// The raw level value: increaceRate^(unit - 1) x value + (unit - 1) x increace
// for unit above 1; value truncated toward zero otherwise.
float CalcValueToIncreaseToRatePrev(int unit, float value, float increace, float increaceRate);
// The level value: value below unit 2; else the raw value, rounded when it
// grew by at least 1 from the previous level, so small per-level values keep
// their fractions.
float CalcValueToIncreaseToRate(int unit, float value, float increace, float increaceRate);
// 0 when left is 0; otherwise left / right (an infinity for a zero right).
float DivideByZero(float left, float right);

}  // namespace qm::Util
