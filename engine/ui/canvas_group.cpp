/*
 * Loads group settings and combines those of an object and its ancestors into one state, walking
 * from the object up to the root.
 */
#include "engine/ui/canvas_group.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace qm {

bool CanvasGroup::LoadFields(const Fields& f) {
  SetAlpha(f.Float("alpha", alpha_));
  interactable_ = f.Bool("interactable", interactable_);
  blocksRaycasts_ = f.Bool("blocksRaycasts", blocksRaycasts_);
  ignoreParentGroups_ = f.Bool("ignoreParentGroups", ignoreParentGroups_);
  return f.ok();
}

GroupState InheritedGroupState(const Transform& t) {
  GroupState state;
  for (const Transform* at = &t; at; at = at->parent()) {
    const CanvasGroup* group = at->gameObject().GetComponent<CanvasGroup>();
    // A disabled group counts for nothing, so its ignoreParentGroups does not stop the walk
    // either.
    if (!group || !group->enabled()) continue;
    state.alpha *= group->alpha();
    state.interactable = state.interactable && group->interactable();
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    // Checked last, so this group's own values still count.
    if (group->ignoreParentGroups()) break;
  }
  return state;
}

}  // namespace qm
