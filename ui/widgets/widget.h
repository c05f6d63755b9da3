// The base of the shared widgets: children a widget's template names by path
// ("TextName": "Frame/Name"), found when the widget wakes and reached through
// weak references afterwards, so a child destroyed on its own reads as absent.
// A field a template leaves empty, or a path with no object, is an absent
// optional child: every step that needs it is skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace qm {

class Transform;

class WidgetSlotBase {
 public:
  virtual ~WidgetSlotBase() = default;
  std::string path;
  // Finds the child at `path` from `from`; a missing one is logged once.
  void Resolve(const Transform& from, const std::string& owner);

 protected:
  virtual void Take(GameObject* found) = 0;
};

// A child component of type T.
template <class T>
class Slot final : public WidgetSlotBase {
 public:
  T* get() const { return ref_.Get(); }
  T* operator->() const { return ref_.Get(); }
  explicit operator bool() const { return ref_.Get() != nullptr; }
  void Set(T* component) { ref_ = Ref<T>(component); }

 private:
  void Take(GameObject* found) override { ref_ = Ref<T>(found ? found->GetComponent<T>() : nullptr); }
  Ref<T> ref_;
};

// A child object itself (a frame, a mark, a decoration).
template <>
class Slot<GameObject> final : public WidgetSlotBase {
 public:
  GameObject* get() const {
    if (!world_) return nullptr;
    GameObject* o = world_->Resolve(handle_);
    return o && !o->IsDestroying() ? o : nullptr;
  }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void Set(GameObject* object) {
    world_ = object ? &object->world() : nullptr;
    handle_ = object ? object->handle() : ObjectHandle{};
  }
  // Shows or hides the child; nothing when it is absent.
  void SetActive(bool active) const {
    if (GameObject* o = get()) o->SetActive(active);
  }

 private:
  void Take(GameObject* found) override { Set(found); }
  World* world_ = nullptr;
  ObjectHandle handle_;
};

// The slots of one widget: paths read from its template, resolved once its
// children exist.
class WidgetSlots {
 public:
  void Read(const Fields& fields, std::string_view name, WidgetSlotBase& slot);
  void Add(std::string path, WidgetSlotBase& slot);
  void Resolve(const Transform& from, const std::string& owner);
  // The clicks of the button in `slot`, or of `self`'s own button when the
  // template names none.
  static void BindClick(GameObject& self, Slot<Button>& slot, std::function<void()> handler);

 private:
  std::vector<WidgetSlotBase*> slots_;
};

// A widget on a component base: a plain component, or a recycling list's cell.
template <class Base>
class UIWidgetOf : public Base {
 public:
  // Resolves every slot read so far (Awake does it; code that builds a
  // widget by hand may call it again after adding children).
  void ResolveSlots() {
    slots_.Resolve(this->transform(), this->gameObject().name());
    slotsResolved_ = true;
  }
  // A widget placed hidden has not woken when its screen fills it: a filling
  // call finds its children first. True when they were found just now.
  bool ResolveSlotsOnce() {
    if (slotsResolved_) return false;
    ResolveSlots();
    return true;
  }

 protected:
  // Reads the path of `name` into `slot` and remembers the slot for Awake.
  void ReadSlot(const Fields& fields, std::string_view name, WidgetSlotBase& slot) { slots_.Read(fields, name, slot); }
  // A list of paths into slots made for them; the list must not grow afterwards.
  template <class T>
  void ReadSlots(const Fields& fields, std::string_view name, std::vector<Slot<T>>& slots) {
    std::vector<std::string> paths = fields.StringList(name);
    slots.clear();
    slots.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) slots_.Add(paths[i], slots[i]);
  }
  void Awake() override { ResolveSlots(); }
  // Entered without a record the widget hides; entered with one again it
  // shows once more, when it was this rule that hid it. True with a record.
  bool ShowForRecord(const void* record) {
    if (!record) {
      hiddenForMissing_ = true;
      this->gameObject().SetActive(false);
      return false;
    }
    if (hiddenForMissing_) {
      hiddenForMissing_ = false;
      this->gameObject().SetActive(true);
    }
    return true;
  }
  // Runs `handler` on clicks of the button in `slot`, or of the widget's own
  // button when the template names none (templates bind presses so).
  void BindClick(Slot<Button>& slot, std::function<void()> handler) {
    WidgetSlots::BindClick(this->gameObject(), slot, std::move(handler));
  }

 private:
  WidgetSlots slots_;
  bool slotsResolved_ = false;
  bool hiddenForMissing_ = false;
};

using UIWidget = UIWidgetOf<Component>;

// Shows or hides an object; nothing for null.
inline void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
inline void SetShown(Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

}  // namespace qm
