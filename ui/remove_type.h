// RemoveType: what one popup removal did, as bit flags. Returned by every
// closing operation of the UI states so callers can tell "nothing was open"
// from "a popup refused" and "a child went first".
#pragma once

#include <cstdint>

namespace qm {

enum class RemoveType : int32_t {
  Nothing = 0,  // there was no popup
  Popup = 1,    // a popup was removed
  Child = 2,    // the removal went to the popup's own popups; or-ed with their result
  Block = 4,    // a popup refused to close
};

constexpr RemoveType operator|(RemoveType a, RemoveType b) { return RemoveType(int32_t(a) | int32_t(b)); }
constexpr RemoveType operator&(RemoveType a, RemoveType b) { return RemoveType(int32_t(a) & int32_t(b)); }
constexpr RemoveType& operator|=(RemoveType& a, RemoveType b) { return a = a | b; }
// Whether every bit of `flag` is set in `value`.
constexpr bool HasFlag(RemoveType value, RemoveType flag) { return (value & flag) == flag && flag != RemoveType::Nothing; }

}  // namespace qm
