// Group switches over a subtree of the UI: the alpha every graphic below is
// drawn with, whether its widgets react, and whether its graphics catch the
// pointer. Popups fade and lock themselves through these.
#pragma once

#include "engine/core/object.h"

namespace qm {

class Transform;

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = mathClamp01(a); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  // Groups above this one no longer count for its subtree.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
  bool LoadFields(const Fields& fields) override;

 private:
  static float mathClamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// What the enabled groups on an object and its ancestors add up to.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Combines the groups from `t` up to the root (or the first group ignoring its parents).
GroupState InheritedGroupState(const Transform& t);

}  // namespace qm
