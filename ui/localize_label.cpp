/*
 * Connects a localisation key's text to the label on the same object through a text sink, and
 * turns a press and release on a label into a link event.
 */
#include "ui/localize_label.h"

#include "engine/core/object.h"
#include "engine/ui/pointer_event.h"

namespace qm {

namespace ui {

void LocalizeLabel::Awake() {
  Localize::Awake();
  Text = Ref<Label>(gameObject().GetComponent<Label>());
  if (!Text) return;
  // The label is on this object and dies with it.
  Label* label = Text.Get();
  SetTextSink([label](const std::string& text) { label->SetText(text); });
}

}  // namespace ui

void TextLinkReceiver::OnPointerDown(PointerEventData&) { isPress = true; }

// The link is looked up where the release happens, not where the press began. A release without a
// press is ignored, and one away from any link sends nothing.
void TextLinkReceiver::OnPointerUp(PointerEventData& data) {
  if (!isPress) return;
  isPress = false;
  Label* label = gameObject().GetComponent<Label>();
  std::string link = label ? label->LinkAt(data.position) : std::string();
  if (!link.empty()) Event.Invoke(link);
}

}  // namespace qm
