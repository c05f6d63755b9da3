// An ordered list of key-value pairs searched front to back; keys may repeat
// and the first pair of a key wins. The town's level records keep their
// per-level values and unlock conditions in it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace qm {

template <class K, class V>
struct KeyValueData {
  K Key{};
  V Value{};
  KeyValueData() = default;
  KeyValueData(K k, V v) : Key(std::move(k)), Value(std::move(v)) {}
};

template <class K, class V>
class KeyValueList {
 public:
  std::vector<KeyValueData<K, V>> list;

  // The i-th pair; out of range is logged and reads as a default pair.
  const KeyValueData<K, V>& operator[](int i) const {
    if (i < 0 || i >= Count()) {
      Log::Error("KeyValueList: index " + std::to_string(i) + " is out of range");
      static const KeyValueData<K, V> kNone{};
      return kNone;
    }
    return list[size_t(i)];
  }
  // Replaces the i-th pair; nothing (logged) when out of range.
  void Set(int i, KeyValueData<K, V> pair) {
    if (i < 0 || i >= Count()) {
      Log::Error("KeyValueList: index " + std::to_string(i) + " is out of range");
      return;
    }
    list[size_t(i)] = std::move(pair);
  }
  // The value of the first pair with the key; the default value when none has it.
  V GetValue(const K& key) const {
    for (const auto& pair : list)
      if (pair.Key == key) return pair.Value;
    return V{};
  }
  void Add(K k, V v) { list.emplace_back(std::move(k), std::move(v)); }
  int Count() const { return int(list.size()); }
};

}  // namespace qm
