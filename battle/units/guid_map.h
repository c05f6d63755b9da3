// The registry's maps: actors by the guid of their record, walked in the
// order they were registered (so a fan-out or a clear visits units the same
// way every run), each held by a weak reference.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace qm {

template <class T>
class GuidMap {
 public:
  using Entry = std::pair<std::string, Ref<T>>;

  // False when the id is present (nothing changes).
  bool Add(const std::string& guid, T* actor) {
    if (guid.empty() || index_.count(guid)) return false;
    index_.emplace(guid, entries_.size());
    entries_.emplace_back(guid, Ref<T>(actor));
    return true;
  }
  bool Remove(std::string_view guid) {
    auto it = index_.find(std::string(guid));
    if (it == index_.end()) return false;
    size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + std::ptrdiff_t(at));
    for (auto& [key, place] : index_)
      if (place > at) --place;
    return true;
  }
  bool Contains(std::string_view guid) const { return index_.count(std::string(guid)) != 0; }
  // Null when absent or gone.
  T* Find(std::string_view guid) const {
    auto it = index_.find(std::string(guid));
    return it == index_.end() ? nullptr : entries_[it->second].second.Get();
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The live actors in registration order.
  std::vector<T*> Snapshot() const {
    std::vector<T*> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
      if (T* t = e.second.Get()) out.push_back(t);
    return out;
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace qm
