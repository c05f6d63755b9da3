/*
 * Keeps a widget's pressed and interactable state and turns it into a tint on one target graphic.
 * The setters, pointer handlers and OnDisable change a field and then call UpdateVisual, which
 * picks the colour from the state as a whole. Awake has to run first: it resolves the path
 * LoadFields stored, and until then UpdateVisual does nothing.
 */
#include "engine/ui/selectable.h"

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/object_path.h"
#include "engine/ui/ui_fields.h"

namespace qm {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  UpdateVisual();
}

bool Selectable::IsInteractable() const { return interactable_ && InheritedGroupState(transform()).interactable; }

void Selectable::SetTransition(SelectableTransition t) {
  // UpdateVisual returns early for None, so the last tint would stay on the graphic if it were not
  // reset here.
  if (transition_ == SelectableTransition::ColorTint && t == SelectableTransition::None)
    if (Graphic* g = targetGraphic()) g->SetTransitionTint(Color::White());
  transition_ = t;
  UpdateVisual();
}

void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  UpdateVisual();
}

Graphic* Selectable::targetGraphic() const {
  if (!hasTarget_) return gameObject().GetComponent<Graphic>();
  // An explicit target that no longer resolves gives null; it does not fall back to this object's
  // own graphic.
  GameObject* obj = gameObject().world().Resolve(target_);
  return obj ? obj->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // Clear the old tint while targetGraphic() still finds the old graphic, before the handle is
  // replaced.
  if (Graphic* old = targetGraphic()) old->SetTransitionTint(Color::White());
  hasTarget_ = true;
  target_ = graphic ? graphic->gameObject().handle() : ObjectHandle{};
  UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // No interactable check here, so a press cannot stick when the widget is switched off before the
  // release.
  pressed_ = false;
  UpdateVisual();
}

void Selectable::UpdateVisual() {
  if (!awake_) return;  // not on an object yet
  // Recorded before the early returns below, or Update would see a difference and call this every
  // frame whenever nothing is tinted.
  shownInteractable_ = IsInteractable();
  if (transition_ != SelectableTransition::ColorTint) return;
  Graphic* g = targetGraphic();
  if (!g) return;
  // A group can block the widget while pressed_ is still true, so disabled is tested before
  // pressed.
  Color c = !shownInteractable_ ? colors_.disabledColor : (pressed_ ? colors_.pressedColor : colors_.normalColor);
  g->SetTransitionTint(c * colors_.colorMultiplier);
}

void Selectable::Awake() {
  awake_ = true;
  if (!targetPath_.empty()) {
    Transform* t = FindRelative(transform(), targetPath_);
    if (!t || !t->gameObject().GetComponent<Graphic>())
      Log::Warning("'" + gameObject().name() + "': targetGraphic '" + targetPath_ + "' names no graphic");
    // Set even when the path found nothing, so a wrong path tints nothing instead of this object's
    // graphic.
    hasTarget_ = true;
    target_ = t ? t->gameObject().handle() : ObjectHandle{};
  }
}

void Selectable::OnEnable() { UpdateVisual(); }

void Selectable::OnDisable() {
  pressed_ = false;
  UpdateVisual();
}

void Selectable::Update() {
  if (IsInteractable() != shownInteractable_) UpdateVisual();
}

bool Selectable::LoadFields(const Fields& f) {
  interactable_ = f.Bool("interactable", interactable_);
  ReadEnum<SelectableTransition>(f, "transition",
                                 {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}},
                                 transition_);
  colors_.normalColor = f.Colour("normalColor", colors_.normalColor);
  colors_.pressedColor = f.Colour("pressedColor", colors_.pressedColor);
  colors_.disabledColor = f.Colour("disabledColor", colors_.disabledColor);
  colors_.colorMultiplier = f.Float("colorMultiplier", colors_.colorMultiplier);
  targetPath_ = f.String("targetGraphic", targetPath_);
  return f.ok();
}

}  // namespace qm
