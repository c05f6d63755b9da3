// Template fields that name another object of the same template by path
// ("Panel/Title"): resolved once the template is built and held weakly, so a
// widget never points at a destroyed or re-pooled object. A path that finds
// nothing leaves the field empty and is logged once per template and field.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/object_path.h"

namespace qm {

// The component T on the object at `path` from `owner`; empty for an empty
// path, and logged once when the path names nothing that carries a T.
template <class T>
Ref<T> BindPath(const Component& owner, const std::string& path, std::string_view field) {
  if (path.empty()) return {};
  T* found = nullptr;
  if (Transform* t = FindRelative(owner.transform(), path)) {
    if constexpr (std::is_same_v<T, Transform>)
      found = t;
    else
      found = t->gameObject().template GetComponent<T>();
  }
  if (!found)
    Log::WarnOnce(owner.gameObject().name() + "." + std::string(field),
                  "UI template " + owner.gameObject().name() + ": field " + std::string(field) + " finds nothing at \"" +
                      path + "\"");
  return Ref<T>(found);
}

// Shows or hides the object of a weakly held component; nothing when empty.
template <class T>
void SetShown(const Ref<T>& ref, bool shown) {
  if (T* c = ref.Get()) c->gameObject().SetActive(shown);
}

}  // namespace qm
