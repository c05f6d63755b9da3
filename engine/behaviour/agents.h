// The objects a graph's tasks act on, given by the graph's owner (a unit offers
// itself as unit and as actor, its model, its stat row). Each task asks for the
// one type it works with; a type the owner did not offer reads as null.
#pragma once

#include <utility>
#include <vector>

namespace qm {

class Agents {
 public:
  // Offers `agent` as a T. Offer a derived object once per base type tasks ask
  // for, so that each lookup returns a correctly adjusted pointer.
  template <class T>
  Agents& Add(T* agent) {
    for (auto& entry : entries_) {
      if (entry.first == Key<T>()) {
        entry.second = agent;
        return *this;
      }
    }
    entries_.emplace_back(Key<T>(), agent);
    return *this;
  }

  template <class T>
  T* Get() const {
    for (const auto& entry : entries_) {
      if (entry.first == Key<T>()) return static_cast<T*>(entry.second);
    }
    return nullptr;
  }

 private:
  template <class T>
  static const void* Key() {
    static const char key = 0;
    return &key;
  }

  // Pointers are stored as void* next to the key of the exact type they were
  // offered as, and only ever cast back to that type.
  std::vector<std::pair<const void*, void*>> entries_;
};

}  // namespace qm
