// A drop-down list: its caption shows the selected option's text; a tap
// opens the list of options under it (one item per option, made from the
// item template the first time it is needed and only hidden later), and a
// tap on an item selects it, closes the list and tells the listeners the
// new index. Options are plain texts; the index is the selection.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace qm {

class DropdownItem;
class Label;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  const std::vector<std::string>& options() const { return options_; }
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  // The selected index; -1 without options.
  int value() const { return value_; }
  // Held to the options; the listeners hear a change.
  void SetValue(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }
  // The selected option's text; empty without options.
  std::string selectedText() const;
  UiEvent<int>& onValueChanged() { return onValueChanged_; }

  bool IsExpanded() const { return expanded_; }
  void Show();
  void Hide();
  // The list's items, in option order; hidden ones included.
  const std::vector<Ref<DropdownItem>>& items() const { return items_; }

  void OnPointerClick(PointerEventData& data) override;

  // "options" (texts), "value", "captionText" and "list" (paths from this
  // object: the caption label and the list's root, hidden until opened),
  // "itemTemplate" (a template path; its "Text" child shows the option)
  // and "itemHeight", plus the selectable's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  friend class DropdownItem;
  void Set(int index, bool notify);
  void RefreshCaption();
  Transform* List() const;

  std::vector<std::string> options_;
  int value_ = -1;
  bool expanded_ = false;
  UiEvent<int> onValueChanged_;
  std::vector<Ref<DropdownItem>> items_;
  std::string captionPath_ = "Label", listPath_ = "Template", itemTemplate_;
  float itemHeight_ = 40;
};

// One option of an open list; a tap selects it.
class DropdownItem : public Component, public IPointerClickHandler {
 public:
  int index = -1;
  Ref<Dropdown> owner;
  Label* label() const;
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace qm
