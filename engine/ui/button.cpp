/*
 * Passes pointer events to Selectable first or checks its state, then tells the listeners.
 */
#include "engine/ui/button.h"

namespace qm {

void Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (isPressed()) onPress_.Invoke();
}

void Button::OnPointerUp(PointerEventData& data) {
  // Read before the base call, which may clear the pressed state.
  bool wasPressed = isPressed();
  Selectable::OnPointerUp(data);
  if (wasPressed) onRelease_.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace qm
