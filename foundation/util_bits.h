// Util's bit flags and packed 16-bit pairs over 32-bit integers (layer masks,
// option flags, two small numbers in one int). Enumerations over 32-bit
// integers work wherever an int does; other types do not compile.
#pragma once

#include <cstdint>
#include <type_traits>

namespace qm::Util {

template <class T>
concept Bits32 = (std::is_integral_v<T> || std::is_enum_v<T>) && sizeof(T) == 4;

template <Bits32 T>
constexpr int32_t AsBits(T v) {
  return static_cast<int32_t>(v);
}

// Any of the bits.
template <Bits32 M, Bits32 B>
constexpr bool HasBit(M mask, B bit) {
  return (AsBits(mask) & AsBits(bit)) != 0;
}
// All of the bits.
template <Bits32 M, Bits32 B>
constexpr bool HasBitExact(M mask, B bit) {
  return (AsBits(mask) & AsBits(bit)) == AsBits(bit);
}
constexpr int32_t AddBit(int32_t mask, int32_t bit) { return mask | bit; }
constexpr int32_t SubBit(int32_t mask, int32_t bit) { return mask & ~bit; }
// Bit number (layer mod 32) of the mask, as a shift count is taken.
constexpr bool HasLayer(int32_t mask, int32_t layer) { return ((uint32_t(mask) >> (uint32_t(layer) & 31u)) & 1u) != 0; }

// The high half, sign kept.
constexpr int32_t GetLParam(int32_t val) { return val >> 16; }
// The low half, 0 to 65535.
constexpr int32_t GetRParam(int32_t val) { return val & 0xFFFF; }
// l in the high half OR r; r is not masked, so a negative r or one above
// 65535 also sets high bits.
constexpr int32_t GetParam(int32_t l, int32_t r) { return int32_t((uint32_t(l) << 16) | uint32_t(r)); }
constexpr int32_t SetLParam(int32_t param, int32_t val) { return int32_t((uint32_t(val) << 16) | (uint32_t(param) & 0xFFFFu)); }
// val is not masked.
constexpr int32_t SetRParam(int32_t param, int32_t val) { return int32_t((uint32_t(param) & 0xFFFF0000u) | uint32_t(val)); }

}  // namespace qm::Util
