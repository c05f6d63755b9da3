/*
 * Slot paths are read at load and resolved on entry, then the row's text is composed and its check
 * turned on once cur reaches dest, equality included.
 */
#include "popups/progress/ui_tavrendel_castle_condition.h"

#include "data/localize_names.h"
#include "foundation/number_format.h"

namespace qm {

bool UITavrendelCastleCondition::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextCondition", TextCondition);
  ReadSlot(fields, "GoCheck", GoCheck);
  return fields.ok();
}

void UITavrendelCastleCondition::OnEnter(eTavrendelConditionType type, float cur, float dest) {
  ResolveSlotsOnce();
  if (Label* text = TextCondition.get())
    text->SetText(Format(LocalizeNames::Localize(type), dest) + Format("({0}/{1})", cur, dest));
  GoCheck.SetActive(cur >= dest);
}

}  // namespace qm
