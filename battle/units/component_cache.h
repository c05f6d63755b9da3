// A sibling component looked up once and kept while its object still owns
// it: the hot accessors of a unit (its model, agent and collider) are read
// many times a step, and a search by type costs a cast per component.
#pragma once

#include "engine/core/object.h"

namespace qm {

template <class T>
class ComponentCache {
 public:
  // The object's first T, as GetComponent gives it.
  T* Get(const GameObject& object) const {
    if (cached_ && object.Owns(cached_)) return cached_;
    cached_ = object.GetComponent<T>();
    return cached_;
  }

 private:
  mutable T* cached_ = nullptr;
};

}  // namespace qm
