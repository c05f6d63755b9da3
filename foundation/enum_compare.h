// Equality and hashing of an enumeration by its integer value, for
// dictionaries keyed by enumerations.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

namespace qm {

template <class T>
  requires std::is_enum_v<T>
struct EnumCompare {
  using U = std::underlying_type_t<T>;
  bool operator()(T x, T y) const { return static_cast<U>(x) == static_cast<U>(y); }
  size_t operator()(T x) const { return std::hash<U>()(static_cast<U>(x)); }
  bool Equals(T x, T y) const { return (*this)(x, y); }
  int GetHashCode(T x) const { return int(static_cast<U>(x)); }
};

}  // namespace qm
