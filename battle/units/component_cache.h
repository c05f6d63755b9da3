// Components looked up once and kept: a sibling while its object still owns
// it, and a template's piece on a child found by path while that child lives.
// The hot accessors of a unit (its model, agent, collider, picture and health
// bar) are read many times a step, and a search costs a cast per component or
// a name compare per child.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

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

// A template's pieces keep their place under the object, so the one found
// stays right until it dies (or its pool respawns it) or the path changes;
// a piece not found is looked for again on the next read.
template <class T>
class ChildCache {
 public:
  ChildCache() = default;
  // A copy is of another object: it finds its own pieces.
  ChildCache(const ChildCache&) {}
  ChildCache& operator=(const ChildCache&) { return *this; }

  // `find()` gives the piece at `path` as the object's tree stands.
  template <class Find>
  T* Get(const std::string& path, Find&& find) const {
    if (path == path_)
      if (T* kept = kept_.Get()) return kept;
    T* found = find();
    kept_ = Ref<T>(found);
    path_ = path;
    return found;
  }

 private:
  mutable Ref<T> kept_;
  mutable std::string path_;
};

}  // namespace qm
