// The marker on a screen or battlefield object that a tutorial page can point
// at by key. It registers itself with the focus registry (TutorialManager)
// when it wakes up with a non-empty key; the tutorial overlay reads the rest.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

// Flags: how the overlay focuses the target.
enum class eTutorialFocusFlag : int { Object = 1, Button = 2, Camera = 4, EventTrigger = 8 };

class TutorialFocusObject : public Component {
 public:
  std::string Key;
  int Index = 0;
  int FocusType = int(eTutorialFocusFlag::Button);  // eTutorialFocusFlag bits
  Vector3 focusScale{1, 1, 1};

  // "Key", "Index", "FocusType" (flag bits), "focusScale" ([x, y, z]).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qm
