/*
 * Finds the children that templates name by path. Reading stores only the path and a pointer to
 * the slot; Resolve later follows those pointers, so a slot must not move once it is listed.
 */
#include "ui/widgets/widget.h"

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/object_path.h"

namespace qm {

void WidgetSlotBase::Resolve(const Transform& from, const std::string& owner) {
  if (path.empty()) return;
  Transform* found = FindRelative(from, path);
  if (!found) Log::WarnOnce("widget-slot:" + owner + ":" + path, owner + ": no child at '" + path + "'");
  Take(found ? &found->gameObject() : nullptr);
}

void WidgetSlots::Read(const Fields& fields, std::string_view name, WidgetSlotBase& slot) {
  slot.path = fields.String(name);
  // A slot read again takes the new path but stays listed once.
  for (WidgetSlotBase* s : slots_)
    if (s == &slot) return;
  slots_.push_back(&slot);
}

void WidgetSlots::Add(std::string path, WidgetSlotBase& slot) {
  slot.path = std::move(path);
  slots_.push_back(&slot);
}

void WidgetSlots::Resolve(const Transform& from, const std::string& owner) {
  for (WidgetSlotBase* slot : slots_) slot->Resolve(from, owner);
}

void WidgetSlots::BindClick(GameObject& self, Slot<Button>& slot, std::function<void()> handler) {
  // Only an empty path falls back to the widget's own button; a path that finds nothing gets no
  // listener.
  if (slot.path.empty() && !slot) slot.Set(self.GetComponent<Button>());
  if (Button* button = slot.get()) button->onClick().AddListener(std::move(handler));
}

}  // namespace qm
