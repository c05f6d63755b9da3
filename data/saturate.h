// Integer sums of the profile that hold at the type's limits instead of
// overflowing: a huge grant or a cheat must not wrap a balance negative.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "foundation/checked_int.h"

namespace qm {

template <class T>
T SaturateAdd(T a, T b) {
  T result;
  if (__builtin_add_overflow(a, b, &result)) {
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  }
  return result;
}

template <class T>
T SaturateSub(T a, T b) {
  T result;
  if (__builtin_sub_overflow(a, b, &result)) {
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  }
  return result;
}

// A 64-bit value held inside the 32-bit range.
inline int ClampToInt(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(value);
}

// Truncation toward zero held inside the 32-bit range (NaN gives 0), for
// table numbers and products of tuned floats that could leave it; a value
// that had to be held is logged once (see CheckedInt).
inline int TruncToInt(double value, std::string_view what = {}) { return CheckedInt(value, what); }

}  // namespace qm
