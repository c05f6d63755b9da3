// Base of the widgets the player presses (buttons, toggles, input fields):
// the interactable switch, which canvas groups can override, the pressed
// state, and the colour-tint transition on a target graphic. Tints apply at
// once (no fade), so headless runs see them the frame they happen.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace qm {

class Graphic;

enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor = Color::FromRgba8(200, 200, 200);
  Color disabledColor = Color::FromRgba8(200, 200, 200, 128);
  float colorMultiplier = 1;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // The widget's own switch and every canvas group above it allow presses.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  SelectableTransition transition() const { return transition_; }
  void SetTransition(SelectableTransition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  // The graphic the transition tints: by default the first graphic on this object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  // "interactable", "transition" ("None"/"ColorTint"), "normalColor",
  // "pressedColor", "disabledColor", "colorMultiplier", "targetGraphic" (path
  // from this object).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Group switches above can change any frame; the tint follows them.
  void Update() override;
  void UpdateVisual();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool shownInteractable_ = true;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  ColorBlock colors_;
  std::string targetPath_;
  ObjectHandle target_;
  bool hasTarget_ = false;
  bool awake_ = false;
};

}  // namespace qm
