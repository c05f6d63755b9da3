// The small vocabulary lists, arrays and dictionaries share: pick a random
// element (or a random matching one), shuffle, keep a random subset, find,
// test, visit, and take the first or last element. "Absent" is the element
// type's default: null for pointers, 0 for numbers and enumerations. Every
// draw names its purpose's stream (Util::Rng), so a seed replays them.
#pragma once

#include <algorithm>
#include <functional>
#include <numeric>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "foundation/util_chance.h"

namespace qm {

namespace detail {
// An empty std::function (or null function pointer) counts as absent.
template <class F>
bool Present(const F& f) {
  if constexpr (std::is_constructible_v<bool, const F&>) return bool(f);
  else return true;
}
}  // namespace detail

namespace ListExtensions {

// In place: while n > 1, k = draw(n), n = n - 1, swap n and k. Nothing is
// drawn for 0 or 1 elements.
template <class T>
void Shuffle(RandomStream stream, std::span<T> items) {
  Random& rng = Util::Rng(stream);
  int n = int(items.size());
  while (n > 1) {
    int k = rng.Range(0, n);
    --n;
    std::swap(items[size_t(n)], items[size_t(k)]);
  }
}
template <class T>
void Shuffle(RandomStream stream, std::vector<T>& list) {
  Shuffle(stream, std::span<T>(list));
}

template <class T>
T Random(RandomStream stream, const std::vector<T>& list) {
  if (list.empty()) return T{};
  return list[size_t(Util::Rng(stream).Range(0, int(list.size())))];
}
template <class T>
T Random(RandomStream stream, const std::vector<T>* list) {
  return list ? Random(stream, *list) : T{};
}
// The first match in a shuffled order of all indices; absent when none matches.
template <class T, class Match>
T Random(RandomStream stream, const std::vector<T>& list, Match&& match) {
  std::vector<int> order(list.size());
  std::iota(order.begin(), order.end(), 0);
  Shuffle(stream, order);
  for (int i : order)
    if (match(list[size_t(i)])) return list[size_t(i)];
  return T{};
}

// Shuffles, then removes elements from the front until at most max remain;
// with isCopy the caller's list is left as it was. Returns the result.
template <class T, class Copy = bool>
  requires std::is_same_v<Copy, bool>
std::vector<T> RandomRange(RandomStream stream, std::vector<T>& list, int max, Copy isCopy = false) {
  std::vector<T> copy;
  std::vector<T>& work = isCopy ? (copy = list) : list;
  Shuffle(stream, work);
  size_t keep = max < 0 ? 0 : std::min(work.size(), size_t(max));
  work.erase(work.begin(), work.begin() + std::ptrdiff_t(work.size() - keep));
  return work;
}
// The matching elements in list order, then as above.
template <class T, class Match>
std::vector<T> RandomRange(RandomStream stream, const std::vector<T>& list, int max, Match&& match) {
  std::vector<T> matching;
  for (const T& item : list)
    if (match(item)) matching.push_back(item);
  return RandomRange(stream, matching, max);
}

template <class T>
T GetFirst(const std::vector<T>& list) {
  return list.empty() ? T{} : list.front();
}
template <class T>
T GetFirst(const std::vector<T>* list) {
  return list ? GetFirst(*list) : T{};
}
template <class T>
T GetLast(const std::vector<T>& list) {
  return list.empty() ? T{} : list.back();
}
template <class T>
T GetLast(const std::vector<T>* list) {
  return list ? GetLast(*list) : T{};
}
// The match nearest the end.
template <class T, class Match>
T GetLast(const std::vector<T>& list, Match&& match) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (match(*it)) return *it;
  return T{};
}

// Each index and element in order; the count is read again before each step.
template <class T>
void For(std::vector<T>& list, const std::function<void(int, T&)>& action) {
  if (!action) return;
  for (size_t i = 0; i < list.size(); ++i) action(int(i), list[i]);
}

// Empties target, appends every element of list and returns target.
template <class T, class U>
std::vector<U>& Cast(const std::vector<T>& list, std::vector<U>& target) {
  target.clear();
  for (const T& item : list) target.push_back(U(item));
  return target;
}

}  // namespace ListExtensions

namespace ArrayExtensions {

template <class T>
T Random(RandomStream stream, std::span<const T> array) {
  if (array.empty()) return T{};
  return array[size_t(Util::Rng(stream).Range(0, int(array.size())))];
}
template <class T, class Match>
T Random(RandomStream stream, std::span<const T> array, Match&& match) {
  std::vector<int> order(array.size());
  std::iota(order.begin(), order.end(), 0);
  ListExtensions::Shuffle(stream, order);
  for (int i : order)
    if (match(array[size_t(i)])) return array[size_t(i)];
  return T{};
}
template <class T>
void Shuffle(RandomStream stream, std::span<T> array) {
  ListExtensions::Shuffle(stream, array);
}
// Stops at the first match.
template <class T, class Match>
bool Exist(std::span<const T> array, Match&& match) {
  return std::any_of(array.begin(), array.end(), match);
}
template <class T>
void For(std::span<T> array, const std::function<void(int, T&)>& action) {
  if (!action) return;
  for (size_t i = 0; i < array.size(); ++i) action(int(i), array[i]);
}
template <class T>
T GetFirst(std::span<const T> array) {
  return array.empty() ? T{} : array.front();
}
template <class T>
T GetLast(std::span<const T> array) {
  return array.empty() ? T{} : array.back();
}
template <class T, class Match>
T GetLast(std::span<const T> array, Match&& match) {
  for (auto it = array.rbegin(); it != array.rend(); ++it)
    if (match(*it)) return *it;
  return T{};
}

}  // namespace ArrayExtensions

// On any dictionary that iterates (key, value) pairs in a fixed order, as
// OrderedDictionary does. The operations look at values unless keys are named.
namespace DictionayExtensions {

template <class D, class Match>
bool Exist(const D& dictionary, Match&& match) {
  for (const auto& [key, value] : dictionary)
    if (match(value)) return true;
  return false;
}
// Whether at least findCount values match; the walk stops once they have.
// (0 or fewer is always met.)
template <class D, class Match>
bool ExistAll(const D& dictionary, Match&& match, int findCount) {
  if (findCount <= 0) return true;
  if (!detail::Present(match)) return false;
  int count = 0;
  for (const auto& [key, value] : dictionary)
    if (match(value) && ++count >= findCount) return true;
  return false;
}
template <class D, class Match>
auto Find(const D& dictionary, Match&& match) {
  using V = std::decay_t<decltype(dictionary.begin()->second)>;
  for (const auto& [key, value] : dictionary)
    if (match(value)) return value;
  return V{};
}
template <class D, class Match>
auto FindAll(const D& dictionary, Match&& match) {
  std::vector<std::decay_t<decltype(dictionary.begin()->second)>> out;
  for (const auto& [key, value] : dictionary)
    if (match(value)) out.push_back(value);
  return out;
}
template <class D>
auto ToList(const D& dictionary) {
  std::vector<std::decay_t<decltype(dictionary.begin()->second)>> out;
  for (const auto& [key, value] : dictionary) out.push_back(value);
  return out;
}
// Absent for an empty dictionary.
template <class D>
auto GetFirst(const D& dictionary) {
  using V = std::decay_t<decltype(dictionary.begin()->second)>;
  return dictionary.begin() == dictionary.end() ? V{} : dictionary.begin()->second;
}
template <class D>
auto GetLast(const D& dictionary) {
  using V = std::decay_t<decltype(dictionary.begin()->second)>;
  V last{};
  for (const auto& [key, value] : dictionary) last = value;
  return last;
}
template <class D, class Action>
void Foreach(const D& dictionary, Action&& action) {
  if (!detail::Present(action)) return;
  for (const auto& [key, value] : dictionary) action(key, value);
}
template <class D, class Action>
void ForeachKey(const D& dictionary, Action&& action) {
  if (!detail::Present(action)) return;
  for (const auto& [key, value] : dictionary) action(key);
}
template <class D, class Action>
void ForeachValue(const D& dictionary, Action&& action) {
  if (!detail::Present(action)) return;
  for (const auto& [key, value] : dictionary) action(value);
}
// The value at a drawn position in walk order; absent when empty.
template <class D>
auto Random(RandomStream stream, const D& dictionary) {
  using V = std::decay_t<decltype(dictionary.begin()->second)>;
  int count = int(dictionary.size());
  if (count == 0) return V{};
  int at = Util::Rng(stream).Range(0, count);
  for (const auto& [key, value] : dictionary)
    if (at-- == 0) return value;
  return V{};
}
template <class D, class Match>
auto Random(RandomStream stream, const D& dictionary, Match&& match) {
  return ListExtensions::Random(stream, FindAll(dictionary, match));
}
// The matching values shuffled, cut from the front to at most max.
template <class D, class Match>
auto RandomRange(RandomStream stream, const D& dictionary, int max, Match&& match) {
  auto matching = FindAll(dictionary, match);
  return ListExtensions::RandomRange(stream, matching, max);
}

}  // namespace DictionayExtensions

}  // namespace qm
