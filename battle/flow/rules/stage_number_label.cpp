/*
 * Reads the label's path and format from the scene, binds the label on Awake, and rewrites its
 * text on each message.
 */
#include "battle/flow/rules/stage_number_label.h"

#include "engine/assets/fields.h"
#include "engine/ui/label.h"
#include "ui/ui_path.h"

namespace qm {

bool StageNumberLabel::LoadFields(const Fields& fields) {
  labelPath_ = fields.String("label");
  format = fields.String("format", format);
  return fields.ok();
}

void StageNumberLabel::Awake() { label = BindPath<Label>(*this, labelPath_, "label"); }

bool StageNumberLabel::ReceiveMessage(std::string_view function, std::string_view argument) {
  if (function != "SetArenaNum") return false;
  std::string text = format;
  // The 3 is the length of "{0}": "Arena {0}" with "7" gives "Arena 7". A format without the mark
  // is shown unchanged.
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
  if (Label* l = label.Get()) l->SetText(text);
  return true;
}

}  // namespace qm
