// A typed weak reference to a component: its object's handle plus the
// component. It reads as null once the object is destroyed or respawned from
// its pool, so a unit's target, a projectile's owner or a status effect's
// source never point at the next occupant of a pooled object.
#pragma once

#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace qm {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Null stays null; a component not yet on an object cannot be referenced.
  Ref(T* component) {
    if (!component) return;
    const Component& c = *component;
    object_ = c.gameObject().handle();
    world_ = &c.gameObject().world();
    component_ = component;
  }
  Ref(T& component) : Ref(&component) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The component while its object lives this same life; otherwise null.
  T* Get() const {
    if (!component_ || !world_) return nullptr;
    GameObject* obj = world_->Resolve(object_);
    if (!obj || obj->IsDestroying() || !obj->Owns(component_)) return nullptr;
    return component_;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  // Same referent and same life (two empty references are equal too).
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  ObjectHandle handle() const { return object_; }

 private:
  ObjectHandle object_;
  World* world_ = nullptr;
  T* component_ = nullptr;
};

template <class T>
Ref<T> MakeRef(T* component) {
  return Ref<T>(component);
}

}  // namespace qm
