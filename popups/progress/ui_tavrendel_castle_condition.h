// One requirement row of the castle's upgrade-info popup: the requirement's
// text with the player's value against the goal, and a check once met.
#pragma once

#include "data/table_enums.h"
#include "ui/widgets/widget.h"

namespace qm {

class UITavrendelCastleCondition : public UIWidget {
 public:
  Slot<Label> TextCondition;
  Slot<GameObject> GoCheck;

  // "Castle Lv.5 (7/5)": the type's text with the goal, then (current/goal).
  void OnEnter(eTavrendelConditionType type, float cur, float dest);

  // "TextCondition", "GoCheck" (paths).
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
