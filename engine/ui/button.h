// A pressable button: listeners for press (pointer down), release (pointer
// up) and click (released over the button without a drag in between). Click
// listeners run only while the button is active and interactable; game
// buttons override OnPointerClick to add their own message or sound.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace qm {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<>& onClick() { return onClick_; }
  UiEvent<>& onPress() { return onPress_; }
  UiEvent<>& onRelease() { return onRelease_; }

  // As if the player tapped it: the click listeners run when it can be clicked.
  void Click();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  UiEvent<> onClick_;
  UiEvent<> onPress_;
  UiEvent<> onRelease_;
};

}  // namespace qm
