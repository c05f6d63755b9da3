// An on/off switch (tab buttons, option boxes): a click flips it, listeners
// hear the new value, and its check graphic shows while it is on. In a
// toggle group, switching one on switches the others off.
#pragma once

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace qm {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Tells the listeners when the value changes; a group may keep it on.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  UiEvent<bool>& onValueChanged() { return onValueChanged_; }

  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);
  // Shown (enabled) while on; null when none.
  Graphic* graphic() const;
  void SetGraphic(Graphic* graphic);

  void OnPointerClick(PointerEventData& data) override;

  // "isOn", "graphic" and "group" (paths from this object), plus the selectable's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  UiEvent<bool> onValueChanged_;
  std::string groupPath_, graphicPath_;
  ObjectHandle group_, graphic_;
};

class ToggleGroup : public Component {
 public:
  // Off: one toggle always stays on.
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> toggles() const;
  void SetAllTogglesOff(bool notify = true);

  // Used by toggles.
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  void NotifyToggleOn(Toggle& toggle, bool notify);

  // "allowSwitchOff".
  bool LoadFields(const Fields& fields) override;

 private:
  std::vector<ObjectHandle> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace qm
