// The label components that fill a template's text from its localisation key
// in the current language and again at every language change: LocalizeTMP
// for rich-text labels, LocalizeText for plain ones. Both re-read their key
// each time they are enabled, so a label hidden during a language change
// shows the new language when it is shown again. TextLinkReceiver makes the
// links of a label's text clickable and hands the clicked link's id on.
#pragma once

#include <string>

#include "app/localize.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_event.h"

namespace qm {
// In a namespace of their own: app's localisation rows already take the
// name LocalizeText in qm.
namespace ui {

class LocalizeLabel : public Localize {
 public:
  // The label on the same object; without one nothing is written.
  Ref<Label> Text;
  // Writes the key's text into the label.
  virtual void OnChangeLocalize() { Refresh(); }

 protected:
  void Awake() override;
};

class LocalizeTMP : public LocalizeLabel {};
class LocalizeText : public LocalizeLabel {};

}  // namespace ui

class TextLinkReceiver : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Called with the id of the link a completed press ended on.
  UiEvent<const std::string&> Event;
  bool isPress = false;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
};

}  // namespace qm
