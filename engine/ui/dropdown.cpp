/*
 * Keeps the option texts, the selected index and a pool of item objects in step. Show grows the
 * pool from the template up to the option count, then fills and places the items; Hide only
 * deactivates the list. A tap on an item goes through its owner to SetValue, which updates the
 * caption before notifying, and then closes the list. value_ is -1 without options and otherwise a
 * valid index into options_.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/object_path.h"
#include "engine/ui/rect_transform.h"

namespace qm {

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = -1;
  if (expanded_) Hide();
  RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  options_.insert(options_.end(), texts.begin(), texts.end());
  // The first options added select index 0 without telling the listeners.
  if (value_ < 0 && !options_.empty()) value_ = 0;
  RefreshCaption();
}

std::string Dropdown::selectedText() const {
  return value_ >= 0 && value_ < int(options_.size()) ? options_[size_t(value_)] : std::string();
}

void Dropdown::Set(int index, bool notify) {
  if (options_.empty()) return;
  index = std::clamp(index, 0, int(options_.size()) - 1);
  // Compared after clamping: with three options and value 2, a request for 7 becomes 2 and stays
  // silent.
  const bool changed = index != value_;
  value_ = index;
  RefreshCaption();
  if (notify && changed) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshCaption() {
  if (Label* caption = FindRelativeComponent<Label>(transform(), captionPath_)) caption->SetText(selectedText());
}

Transform* Dropdown::List() const { return listPath_.empty() ? nullptr : FindRelative(transform(), listPath_); }

void Dropdown::Show() {
  Transform* list = List();
  if (!list) return;
  Resources* resources = Engine::Get().FindService<Resources>();
  // Items from earlier openings are reused, so only the shortfall is made: 5 options and 3 items
  // make 2 more.
  while (items_.size() < options_.size()) {
    GameObject* made = resources && !itemTemplate_.empty() ? resources->Instantiate(itemTemplate_, list) : nullptr;
    DropdownItem* item = made ? made->GetComponent<DropdownItem>() : nullptr;
    if (!item) {
      Log::WarnOnce("Dropdown.itemTemplate", "Dropdown: the item template \"" + itemTemplate_ + "\" makes no DropdownItem");
      // Without this the loop would never end, since the pool does not grow; items already made
      // are still shown.
      break;
    }
    item->owner = Ref<Dropdown>(this);
    items_.push_back(Ref<DropdownItem>(item));
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    DropdownItem* item = items_[i].Get();
    if (!item) continue;
    // Surplus items stay in the pool, hidden, ready for a longer option list.
    const bool used = i < options_.size();
    item->gameObject().SetActive(used);
    if (!used) continue;
    item->index = int(i);
    if (Label* text = item->label()) text->SetText(options_[i]);
    // Rows step by -itemHeight_ in y: at the default 40, item 2 sits at -80.
    if (auto* rect = dynamic_cast<RectTransform*>(&item->transform()))
      rect->SetAnchoredPosition({0, -float(i) * itemHeight_});
  }
  list->gameObject().SetActive(true);
  expanded_ = true;
}

void Dropdown::Hide() {
  if (Transform* list = List()) list->gameObject().SetActive(false);
  expanded_ = false;
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (expanded_) Hide();
  else Show();
}

bool Dropdown::LoadFields(const Fields& f) {
  Selectable::LoadFields(f);
  if (f.Has("options")) options_ = f.StringList("options");
  // Needs options_ loaded first. The index is clamped without notifying: 5 with three options
  // becomes 2.
  value_ = options_.empty() ? -1 : std::clamp(f.Int("value", 0), 0, int(options_.size()) - 1);
  captionPath_ = f.String("captionText", captionPath_);
  listPath_ = f.String("list", listPath_);
  itemTemplate_ = f.String("itemTemplate", itemTemplate_);
  itemHeight_ = f.Float("itemHeight", itemHeight_);
  return f.ok();
}

void Dropdown::Awake() {
  Selectable::Awake();
  if (Transform* list = List()) list->gameObject().SetActive(false);
  RefreshCaption();
}

void Dropdown::OnDisable() {
  if (expanded_) Hide();
  Selectable::OnDisable();
}

Label* DropdownItem::label() const { return FindRelativeComponent<Label>(transform(), "Text"); }

void DropdownItem::OnPointerClick(PointerEventData&) {
  Dropdown* dropdown = owner.Get();
  if (!dropdown || !dropdown->IsInteractable()) return;
  dropdown->SetValue(index);
  dropdown->Hide();
}

}  // namespace qm
