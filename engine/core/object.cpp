/*
 * Handles switching, attaching and messaging for scene objects, leaving hook calls and hierarchy
 * updates to World. State is stored before World is told, so code it runs sees the new values.
 * While an object is constructing, enabled and active changes are only recorded. Destroyed
 * components stay in the list, marked and skipped, until RemoveDestroyedComponents frees them.
 */
#include "engine/core/object.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace qm {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || owner_->constructing_ || destroyed_) return;
  if (!owner_->activeInHierarchy()) return;
  if (enabled) {
    owner_->world().CallEnable(*this);
  } else {
    owner_->world().CallDisable(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// Only the root's scene_ counts, so a child changes scene with its root.
Scene* GameObject::scene() const { return transform_->root().gameObject().scene_; }

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("GameObject::SetLayer: layer " + std::to_string(layer) + " is outside 0..31 on '" + name_ + "'");
    return;
  }
  if (layer == layer_) return;
  int old = layer_;
  layer_ = layer;
  world_->NotifyLayer(*this, old);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (constructing_) return;
  Transform* parent = transform_->parent();
  // A root has no parent to hold it back, so it counts as having an active one.
  world_->UpdateActive(*this, parent ? parent->gameObject().activeInHierarchy_ : true);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  assert(component && !component->owner_ && "a component belongs to one object");
  component->owner_ = this;
  // Taken before the move, which empties the pointer but leaves the component where it is.
  Component& ref = *component;
  components_.push_back(std::move(component));
  // A remembered null for this type would otherwise hide the new component from GetComponent.
  ForgetLookups();
  world_->OnComponentAttached(ref);
  return ref;
}

void GameObject::RemoveDestroyedComponents() {
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  ForgetLookups();
}

bool GameObject::SendMessage(std::string_view function, std::string_view argument, bool requireReceiver) {
  bool handled = false;
  // Index loop: a receiver may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    // Fetched afresh each round, since an added component may reallocate the list; added ones
    // receive the message too.
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (c->ReceiveMessage(function, argument)) handled = true;
  }
  if (!handled && requireReceiver)
    Log::Error("SendMessage " + std::string(function) + " has no receiver on '" + name_ + "'");
  return handled;
}

void GameObject::BumpSpawn() {
  ++handle_.spawn;
}

}  // namespace qm
