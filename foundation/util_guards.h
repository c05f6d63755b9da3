// Util's collection guards: null-safe emptiness and index tests used all over
// the game, plus the small range tests and array concatenation. A collection
// may be passed by reference or, where it may be absent, by pointer.
#pragma once

#include <iterator>
#include <vector>

namespace qm::Util {

template <class C>
bool IsNullOrEmpty(const C* collection) {
  return !collection || std::size(*collection) == 0;
}
template <class C>
bool IsNullOrEmpty(const C& collection) {
  return std::size(collection) == 0;
}

inline bool OutOfRange(int index, int count) { return index < 0 || index >= count; }
template <class C>
bool OutOfRange(int index, const C* collection) {
  return !collection || OutOfRange(index, int(std::size(*collection)));
}
template <class C>
bool OutOfRange(int index, const C& collection) {
  return OutOfRange(index, int(std::size(collection)));
}
// Tests the index x * y + y, as the game always has; there is no width, so
// it is no true two-dimensional index.
template <class C>
bool OutOfRange(int x, int y, const C* collection) {
  return !collection || OutOfRange(x * y + y, int(std::size(*collection)));
}
template <class C>
bool OutOfRange(int x, int y, const C& collection) {
  return OutOfRange(x * y + y, int(std::size(collection)));
}

// Whether index is at or past the last element. An absent collection has
// nothing after any index.
template <class C>
bool IsLast(int index, const C& collection) {
  return index >= int(std::size(collection)) - 1;
}
template <class C>
bool IsLast(int index, const C* collection) {
  return !collection || IsLast(index, *collection);
}

inline bool IsInner(int val, int min, int max) { return min <= val && val <= max; }
inline bool IsInner(float val, float min, float max) { return min <= val && val <= max; }

// Every element of every array, array by array, in order.
template <class T, class... Rest>
std::vector<T> ConcatArrays(const std::vector<T>& first, const Rest&... rest) {
  std::vector<T> out(first);
  (out.insert(out.end(), std::begin(rest), std::end(rest)), ...);
  return out;
}

}  // namespace qm::Util
