/*
 * Fills a focus marker from its fields and ties its registry entry to its life; the key must be
 * loaded before Awake, which leaves a marker without one unregistered.
 */
#include "ui/tutorial_focus_object.h"

#include "engine/assets/fields.h"
#include "ui/tutorial_manager.h"

namespace qm {

bool TutorialFocusObject::LoadFields(const Fields& fields) {
  Key = fields.String("Key", Key);
  Index = fields.Int("Index", Index);
  FocusType = fields.Int("FocusType", FocusType);
  focusScale = fields.Vec3("focusScale", focusScale);
  return fields.ok();
}

void TutorialFocusObject::Awake() {
  if (!Key.empty()) TutorialManager::AddFocusObject(*this);
}

void TutorialFocusObject::OnDestroy() { TutorialManager::ForgetDestroyed(*this); }

}  // namespace qm
