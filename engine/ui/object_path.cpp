/*
 * Walks a path one segment at a time, to the parent or to the first direct child of that name, and
 * gives up with null at the first step that fails.
 */
#include "engine/ui/object_path.h"

#include "engine/core/transform.h"

namespace qm {

Transform* FindRelative(const Transform& from, std::string_view path) {
  Transform* current = const_cast<Transform*>(&from);
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part == "..") {
      current = current->parent();
    } else if (!part.empty() && part != ".") {
      Transform* next = nullptr;
      for (Transform* child : current->children())
        if (child->gameObject().name() == part) {
          next = child;
          break;
        }
      current = next;
    }
    // Empty segments are skipped, so "A//B" and "A/B/" both lead to "A/B".
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current;
}

}  // namespace qm
