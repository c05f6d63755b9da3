// Finds objects by a path relative to another one, so widget fields in screen
// templates ("content": "Viewport/Content", "group": "../Tabs") can name
// objects outside their own subtree.
#pragma once

#include <string_view>

namespace qm {

class Transform;

// Segments separated by '/': a child name, ".." for the parent or "." for the
// object itself; an empty path is `from` itself. Null when a step is missing.
Transform* FindRelative(const Transform& from, std::string_view path);

// The component of type T on the object at `path`; null when absent.
template <class T>
T* FindRelativeComponent(const Transform& from, std::string_view path);

}  // namespace qm

#include "engine/core/transform.h"

namespace qm {
template <class T>
T* FindRelativeComponent(const Transform& from, std::string_view path) {
  Transform* t = FindRelative(from, path);
  return t ? t->gameObject().template GetComponent<T>() : nullptr;
}
}  // namespace qm
