// A bounded cache that forgets the least recently used entry when full,
// telling an optional callback just before. Set and TryGetValue take
// constant time: a dictionary finds the node, a linked list keeps recency.
#pragma once

#include <functional>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"

namespace qm {

template <class TKey, class TValue>
class LeastRecentlyUsedCache {
 public:
  // Capacity 0 or less is refused: the error "Capacity should be greater than
  // zero" is logged for the argument "capacity" and the cache holds 1 instead.
  explicit LeastRecentlyUsedCache(int capacity = 16) : capacity_(capacity) {
    if (capacity <= 0) {
      Log::Error("capacity: Capacity should be greater than zero");
      capacity_ = 1;
    }
  }
  int Count() const { return int(entries_.size()); }
  int Capacity() const { return capacity_; }
  // Called for an entry just before it is evicted.
  std::function<void(const TKey&, const TValue&)> CallbackRemove;

  // Stores the value and makes the key the most recent; a new key in a full
  // cache evicts the least recent entry first.
  void Set(const TKey& key, TValue value) {
    auto found = entries_.find(key);
    if (found != entries_.end()) {
      found->second->second = std::move(value);
      order_.splice(order_.begin(), order_, found->second);
      return;
    }
    if (Count() == capacity_) {
      auto& tail = order_.back();
      if (CallbackRemove) CallbackRemove(tail.first, tail.second);
      entries_.erase(tail.first);
      order_.pop_back();
    }
    order_.emplace_front(key, std::move(value));
    entries_.emplace(key, order_.begin());
  }

  // Makes the key the most recent and gives its value; false (and the
  // default value) when it is not cached.
  bool TryGetValue(const TKey& key, TValue& value) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
      value = TValue{};
      return false;
    }
    order_.splice(order_.begin(), order_, found->second);
    value = found->second->second;
    return true;
  }

  // Most recent first.
  const std::list<std::pair<TKey, TValue>>& Entries() const { return order_; }

 private:
  int capacity_;
  std::list<std::pair<TKey, TValue>> order_;  // head = most recent, tail = least
  std::unordered_map<TKey, typename std::list<std::pair<TKey, TValue>>::iterator> entries_;
};

}  // namespace qm
