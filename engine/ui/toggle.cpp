/*
 * Flips an on/off value, shows it by enabling a graphic, and lets a group keep one toggle on at a
 * time. Clicks and setters go through Set, which consults the group before it updates the graphic
 * and tells the listeners. A group knows its toggles by handle: they register when enabled and
 * unregister when disabled. NotifyToggleOn writes the other toggles directly instead of calling
 * their Set.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/object_path.h"

namespace qm {

ToggleGroup* Toggle::group() const {
  GameObject* obj = gameObject().world().Resolve(group_);
  return obj ? obj->GetComponent<ToggleGroup>() : nullptr;
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leave the old group first, since group() reads the handle that the next line overwrites.
  if (ToggleGroup* old = this->group()) old->UnregisterToggle(*this);
  group_ = group ? group->gameObject().handle() : ObjectHandle{};
  // An inactive toggle only stores the handle; OnEnable registers it later.
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(*this);
    if (isOn_) group->NotifyToggleOn(*this, true);
  }
}

Graphic* Toggle::graphic() const {
  GameObject* obj = gameObject().world().Resolve(graphic_);
  return obj ? obj->GetComponent<Graphic>() : nullptr;
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic ? graphic->gameObject().handle() : ObjectHandle{};
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* g = group();
  if (g && isActiveAndEnabled()) {
    // isOn_ already holds the new value, so AnyTogglesOn counts this toggle as it would become. If
    // the only toggle that is on gets switched off and the group forbids that, isOn_ goes back to
    // true; changed is then false and no listener runs.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      // With notify, the others' listeners hear false before this toggle's own hear true.
      g->NotifyToggleOn(*this, notify);
    }
  }
  bool changed = isOn_ == on;
  ShowGraphic();
  if (notify && changed) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Awake() {
  Selectable::Awake();
  if (!groupPath_.empty())
    if (Transform* t = FindRelative(transform(), groupPath_)) group_ = t->gameObject().handle();
  if (!graphicPath_.empty())
    if (Transform* t = FindRelative(transform(), graphicPath_)) graphic_ = t->gameObject().handle();
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group()) {
    g->RegisterToggle(*this);
    // Enabling a toggle that is on switches the others off without telling listeners, so the last
    // one enabled wins.
    if (isOn_) g->NotifyToggleOn(*this, false);
  }
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group()) g->UnregisterToggle(*this);
  Selectable::OnDisable();
}

bool Toggle::LoadFields(const Fields& f) {
  Selectable::LoadFields(f);
  isOn_ = f.Bool("isOn", isOn_);
  groupPath_ = f.String("group", groupPath_);
  graphicPath_ = f.String("graphic", graphicPath_);
  return f.ok();
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  // Resolves into a new list, so callers can loop over it while toggles register or unregister.
  for (const ObjectHandle& h : toggles_)
    if (GameObject* obj = gameObject().world().Resolve(h))
      if (Toggle* t = obj->GetComponent<Toggle>()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool old = allowSwitchOff_;
  // Without this, Set would turn the last toggle straight back on. The group's own setting returns
  // after the loop.
  allowSwitchOff_ = true;
  for (Toggle* t : toggles()) t->Set(false, notify);
  allowSwitchOff_ = old;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  ObjectHandle h = toggle.gameObject().handle();
  // SetGroup and OnEnable can both register the same toggle, so a handle already in the list is
  // not added again.
  if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle.gameObject().handle()), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  for (Toggle* t : toggles())
    if (t != &toggle && t->isOn()) {
      // Straight to off: the group's rule is already met by `toggle`.
      t->isOn_ = false;
      t->ShowGraphic();
      if (notify) t->onValueChanged_.Invoke(false);
    }
}

bool ToggleGroup::LoadFields(const Fields& f) {
  allowSwitchOff_ = f.Bool("allowSwitchOff", allowSwitchOff_);
  return f.ok();
}

}  // namespace qm
