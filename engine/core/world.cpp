/*
 * Owns the game objects in reusable slots and drives the hooks of their components. A new object's
 * components are registered first; switching the object on then runs Awake and OnEnable and queues
 * Start. RunStarts and the three update passes call the later hooks. Destroy only queues,
 * RunDestructions empties the queues, and DestroyNow tears down a subtree. Hooks may change nearly
 * anything while a list is being walked, so removed components leave null entries behind, and
 * CompactLive closes the gaps afterwards.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace qm {

namespace {

// Starts at 1, so that 0 in a handle can mean that it names no world.
std::atomic<uint32_t> gNextWorldId{1};

}  // namespace

// Marks an object's hook as running, for the DestroyImmediate check.
struct World::HookScope {
  // A depth rather than a flag: when one hook of an object sets off another, the end of the inner
  // one must not make the object look idle.
  explicit HookScope(GameObject& object) : object(object) { ++object.hookDepth_; }
  ~HookScope() { --object.hookDepth_; }
  GameObject& object;
};

World::World() : id_(gNextWorldId.fetch_add(1)) {}

World::~World() { Clear(); }

// Hands the list over and takes the caller's buffer in exchange. Clearing the flags lets the next
// move queue a transform again, but also means that a destroyed transform no longer removes itself
// from `out`: use the pointers before anything is destroyed.
void World::TakeMovedMirrors(std::vector<Transform*>& out) {
  out.clear();
  out.swap(movedMirrors_);
  for (Transform* t : out) t->movedQueued_ = false;
}

void World::ForgetMovedMirror(Transform& transform) {
  auto it = std::find(movedMirrors_.begin(), movedMirrors_.end(), &transform);
  if (it != movedMirrors_.end()) movedMirrors_.erase(it);
  transform.movedQueued_ = false;
}

GameObject& World::Allocate(std::string name, std::unique_ptr<Transform> transform) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object.reset(new GameObject(*this, std::move(name)));
  GameObject& obj = *slot.object;
  obj.handle_ = {index, slot.generation, 0, id_};
  obj.instanceId_ = nextInstanceId_;
  // Ids go up in twos: an object with id 100 has a transform with id 101, and the next object gets
  // 102.
  nextInstanceId_ += 2;
  byInstanceId_[obj.instanceId_] = index;
  // Set before the transform is attached: while it holds, OnComponentAttached registers components
  // but runs no hooks.
  obj.constructing_ = true;
  if (!transform) transform = std::make_unique<Transform>();
  transform->instanceId_ = obj.instanceId_ + 1;
  obj.transform_ = transform.get();
  obj.Attach(std::move(transform));
  ++liveCount_;
  return obj;
}

// The object comes back still under construction, so components can be added without hooks
// running. FinishConstruction must follow to switch it on.
GameObject& World::BeginConstruction(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  GameObject& obj = Allocate(std::move(name), std::move(transform));
  if (parent) {
    obj.transform_->parent_ = parent;
    parent->children_.push_back(obj.transform_);
    obj.transform_->MarkDirty();
  } else {
    obj.scene_ = newObjectScene_;
  }
  return obj;
}

void World::FinishConstruction(GameObject& root) {
  // Clear the flag over the whole tree first, so hooks see a finished tree.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->constructing_ = false;
    for (Transform* child : o->transform_->children_) stack.push_back(&child->gameObject());
  }
  Transform* parent = root.transform_->parent_;
  // UpdateActive returns early when nothing changes, so the state starts as inactive to make an
  // active object count as a change and run its hooks.
  root.activeInHierarchy_ = false;
  UpdateActive(root, parent ? parent->gameObject().activeInHierarchy_ : true);
}

GameObject& World::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  GameObject& obj = BeginConstruction(std::move(name), parent, std::move(transform));
  FinishConstruction(obj);
  return obj;
}

void World::OnComponentAttached(Component& c) {
  c.serial_ = nextSerial_++;
  Register(c);
  GameObject& obj = *c.owner_;
  if (obj.constructing_ || !obj.activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    HookScope hook(obj);
    c.Awake();
  }
  // Checked after Awake, which may have disabled or destroyed the component.
  if (c.enabled_ && !c.destroyed_) CallEnable(c);
}

// The component remembers its index in each list, so Unlist can find its entries without a search.
// Lists keep the order of attachment, which is the order hooks run in.
void World::Register(Component& c) {
  c.liveIndex_ = int32_t(live_.size());
  live_.push_back(&c);
  for (int pass = 0; pass < 3; ++pass) {
    c.passIndex_[pass] = int32_t(passes_[pass].size());
    passes_[pass].push_back(&c);
  }
}

void World::Unlist(Component& c) {
  // The entry must still hold this component. It is set to null, not erased, so a pass walking the
  // list by index neither skips nor repeats a neighbour.
  if (c.liveIndex_ >= 0 && size_t(c.liveIndex_) < live_.size() && live_[size_t(c.liveIndex_)] == &c) {
    live_[size_t(c.liveIndex_)] = nullptr;
    liveHasHoles_ = true;
  }
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<Component*>& list = passes_[pass];
    int32_t index = c.passIndex_[pass];
    if (index >= 0 && size_t(index) < list.size() && list[size_t(index)] == &c) {
      list[size_t(index)] = nullptr;
      liveHasHoles_ = true;
    }
    c.passIndex_[pass] = -1;
  }
}

void World::CallEnable(Component& c) {
  if (c.enabledCalled_ || c.destroyed_) return;
  // Set before the hook, so that enabling again from inside OnEnable does not run it twice.
  // CallDisable clears it, which pairs each OnDisable with an earlier OnEnable.
  c.enabledCalled_ = true;
  {
    HookScope hook(*c.owner_);
    c.OnEnable();
  }
  // Start runs once in a component's life, and startQueued_ keeps one that is switched off and on
  // before then from being queued twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void World::CallDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  HookScope hook(*c.owner_);
  c.OnDisable();
}

// Each component gets Awake and then OnEnable before the next one's turn, so an Awake cannot count
// on later components being awake.
void World::ActivateHooks(GameObject& obj) {
  // Index loop: an Awake may add components.
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      HookScope hook(obj);
      c.Awake();
    }
    // Awake may have deactivated the object again.
    if (!obj.activeInHierarchy_) return;
    if (c.enabled_) CallEnable(c);
  }
}

void World::DeactivateHooks(GameObject& obj, bool destroying) {
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    if (!c.destroyed_) CallDisable(c);
  }
  if (deactivationListener_) deactivationListener_(obj, destroying);
}

void World::UpdateActive(GameObject& obj, bool parentActive) {
  bool now = parentActive && obj.activeSelf_;
  // An unchanged state ends the walk here, since the children depend on it and on their own flags
  // alone.
  if (now == obj.activeInHierarchy_) return;
  obj.activeInHierarchy_ = now;
  if (now) {
    ActivateHooks(obj);
  } else {
    DeactivateHooks(obj, false);
  }
  // Copy: a hook may re-parent children.
  std::vector<Transform*> children = obj.transform_->children_;
  // Passes the object's current state and not `now`, because a hook above may have switched it
  // again.
  for (Transform* child : children) UpdateActive(child->gameObject(), obj.activeInHierarchy_);
}

void World::Destroy(GameObject& obj, double delaySeconds) {
  if (obj.destroying_) return;
  if (delaySeconds > 0) {
    // The object stays fully alive until then. At scaled time 10 a delay of 2 is due at 12. The
    // handle lets the entry lapse quietly if the object is gone by that time.
    delayed_.push_back({obj.handle_, currentScaledTime + delaySeconds});
    return;
  }
  obj.destroying_ = true;
  destroyQueue_.push_back(obj.handle_);
}

void World::Destroy(Component& c) {
  if (dynamic_cast<Transform*>(&c)) {
    Log::Error("Destroy: a transform cannot be removed from its object; destroy the object instead");
    return;
  }
  if (c.destroyed_ || c.destroyQueued_) return;
  // A second entry would still point at the component after the first had removed it.
  c.destroyQueued_ = true;
  componentDestroyQueue_.push_back(&c);
}

void World::DestroyImmediate(GameObject& obj) {
  // A hook of the object (or of one below it) is on the stack: freeing it
  // now would pull the object out from under that hook.
  bool hookRunning = false;
  std::vector<GameObject*> stack{&obj};
  while (!stack.empty() && !hookRunning) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Only this subtree is checked; a running hook of an ancestor does not prevent the
    // destruction.
    hookRunning = o->hookDepth_ > 0;
    for (Transform* child : o->transform_->children_) stack.push_back(&child->gameObject());
  }
  if (!QM_ASSERT(!hookRunning, "World::DestroyImmediate on '" + obj.name() +
                                   "' from inside a running hook of it; use Destroy (end of the frame)")) {
    Destroy(obj);
    return;
  }
  DestroyNow(obj);
}

void World::DestroyNow(GameObject& root) {
  // Every object of the subtree, parents before children.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    // Marks the whole subtree before any hook runs, so a Destroy call from a hook is ignored and
    // the update passes skip these objects.
    o->destroying_ = true;
    auto& kids = o->transform_->children_;
    // Pushed in reverse so that siblings are popped in their own order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // The whole subtree is disabled before the first OnDestroy. The listener also hears of objects
  // that were already inactive.
  for (GameObject* o : order) {
    if (o->activeInHierarchy_) {
      o->activeInHierarchy_ = false;
      DeactivateHooks(*o, true);
    } else if (deactivationListener_) {
      deactivationListener_(*o, true);
    }
  }
  for (GameObject* o : order)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      // OnDestroy is the counterpart of Awake: a component that never woke does not get it.
      if (c.awoken_) {
        HookScope hook(*o);
        c.OnDestroy();
      }
    }
  // Comes after the hooks, which can still reach the parent, and before the freeing, which would
  // leave the parent with a dangling child.
  root.transform_->DetachFromParent();
  for (GameObject* o : order) {
    o->ForgetLookups();
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      Unlist(*c);
    }
  }
  // Queues being walked keep their positions: dead entries become null.
  for (auto* queue : {&startQueue_, &starting_, &componentDestroyQueue_, &removing_})
    for (Component*& c : *queue)
      if (c && c->destroyed_) c = nullptr;
  // Free children before parents.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = *it;
    uint32_t index = o->handle_.index;
    byInstanceId_.erase(o->instanceId_);
    Slot& slot = slots_[index];
    // The children are already freed, so their pointers are dropped before the transform itself
    // goes.
    slot.object->transform_->children_.clear();
    slot.object.reset();
    // Old handles stop matching: one made at generation 3 no longer resolves once the slot is at
    // 4, even when a new object moves in.
    ++slot.generation;
    freeSlots_.push_back(index);
    --liveCount_;
  }
  // A pass on the stack holds indices into these lists, so the gaps then wait until it ends.
  if (passDepth_ == 0 && liveHasHoles_) CompactLive();
}

GameObject* World::ResolveElsewhere(ObjectHandle h) const {
  if (h.world != 0 && !QM_ASSERT(h.world == id_, "an object handle resolved in another world than the one that made it"))
    return nullptr;
  if (h.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[h.index];
  if (!slot.object || slot.generation != h.generation) return nullptr;
  if (slot.object->handle_.spawn != h.spawn) return nullptr;
  return slot.object.get();
}

GameObject* World::FindByInstanceId(int id) const {
  auto it = byInstanceId_.find(id);
  return it == byInstanceId_.end() ? nullptr : slots_[it->second].object.get();
}

GameObject* World::FindByName(std::string_view name) const {
  GameObject* best = nullptr;
  for (const auto& slot : slots_)
    if (slot.object && slot.object->activeInHierarchy_ && !slot.object->destroying_ && slot.object->name_ == name)
      if (!best || slot.object->instanceId_ < best->instanceId_) best = slot.object.get();
  return best;
}

void World::RunStarts() {
  // Components enabled during these Start calls start next frame.
  starting_.clear();
  starting_.swap(startQueue_);
  ++passDepth_;
  for (size_t i = 0; i < starting_.size(); ++i) {
    Component* c = starting_[i];
    if (!c) continue;
    c->startQueued_ = false;  // a later enable queues it again
    // A component disabled since it was queued is passed over here, and its next enable queues it
    // again.
    if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled() || !c->enabledCalled_) continue;
    c->started_ = true;
    HookScope hook(*c->owner_);
    c->Start();
  }
  starting_.clear();
  --passDepth_;
  if (passDepth_ == 0 && liveHasHoles_) CompactLive();
}

// A hook may add components (the list grows) or destroy one (its entry turns
// null before it is freed): index the list afresh after each call.
#define QM_WORLD_PASS(hook, pass, idleBit)                                                                      \
  ++passDepth_;                                                                                                 \
  std::vector<Component*>& list = passes_[pass];                                                                \
  const size_t count = list.size();                                                                             \
  for (size_t i = 0; i < count; ++i) {                                                                          \
    Component* c = list[i];                                                                                     \
    if (!c || !c->started_ || !c->enabledCalled_ || c->destroyed_ || !c->owner_->activeInHierarchy_ ||          \
        c->owner_->destroying_)                                                                                 \
      continue;                                                                                                 \
    {                                                                                                           \
      HookScope scope(*c->owner_);                                                                              \
      c->hook();                                                                                                \
    }                                                                                                           \
    if (list[i] == c && (c->idleHooks_ & idleBit)) {                                                            \
      list[i] = nullptr;                                                                                        \
      c->passIndex_[pass] = -1;                                                                                 \
      liveHasHoles_ = true;                                                                                     \
    }                                                                                                           \
  }                                                                                                             \
  --passDepth_;                                                                                                 \
  if (passDepth_ == 0 && liveHasHoles_) CompactLive();

// The length is taken once, so components added during the pass wait for the next one. After a
// call, a component whose idleHooks_ has the bit of this pass leaves this list alone, and later
// passes no longer visit it. The entry is compared with the component first, because the hook may
// have destroyed it.
void World::RunFixedUpdate() { QM_WORLD_PASS(FixedUpdate, 0, Component::kIdleFixedUpdate) }
void World::RunUpdate() { QM_WORLD_PASS(Update, 1, Component::kIdleUpdate) }
void World::RunLateUpdate() { QM_WORLD_PASS(LateUpdate, 2, Component::kIdleLateUpdate) }

#undef QM_WORLD_PASS

void World::RunDestructions(double scaledTime) {
  currentScaledTime = scaledTime;
  for (size_t i = 0; i < delayed_.size();) {
    if (delayed_[i].time <= scaledTime) {
      ObjectHandle h = delayed_[i].handle;
      // The next entry slides into place i, so i advances only when nothing was erased.
      delayed_.erase(delayed_.begin() + long(i));
      // Goes onto destroyQueue_, which is emptied further down, so an expired object is destroyed
      // in this same call.
      if (GameObject* o = Resolve(h)) Destroy(*o);
    } else {
      ++i;
    }
  }
  // Component removals first, then objects; hooks may queue more, handled next frame.
  removing_.clear();
  removing_.swap(componentDestroyQueue_);
  for (size_t i = 0; i < removing_.size(); ++i) {
    Component* c = removing_[i];
    if (!c || c->destroyed_) continue;
    CallDisable(*c);
    if (c->awoken_) {
      HookScope hook(*c->owner_);
      c->OnDestroy();
    }
    // The flag, the lookups, the lists and the start queue are all dealt with before
    // RemoveDestroyedComponents, so that none of them keeps a pointer to the removed component.
    c->destroyed_ = true;
    c->owner_->ForgetLookups();
    Unlist(*c);
    for (Component*& queued : startQueue_)
      if (queued == c) queued = nullptr;
    c->owner_->RemoveDestroyedComponents();
  }
  removing_.clear();
  std::erase(startQueue_, nullptr);
  std::vector<ObjectHandle> objects;
  // Swapped after the component removals, so an object queued by one of their hooks still goes
  // now, while one queued during the loop below waits for the next call.
  objects.swap(destroyQueue_);
  for (ObjectHandle h : objects)
    if (GameObject* o = Resolve(h)) DestroyNow(*o);
  if (liveHasHoles_) CompactLive();
}

// Closes the gaps in place and keeps the order: A, null, B becomes A, B, and B's stored index goes
// from 2 to 1. The indices must be rewritten along with the entries, or Unlist would miss them.
void World::CompactLive() {
  size_t out = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->liveIndex_ = int32_t(out);
    live_[out++] = c;
  }
  live_.resize(out);
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<Component*>& list = passes_[pass];
    out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->passIndex_[pass] = int32_t(out);
      list[out++] = c;
    }
    list.resize(out);
  }
  liveHasHoles_ = false;
}

void World::BroadcastFocus(bool focused) {
  // Keeps a DestroyNow called from a hook from compacting live_ under this loop.
  ++passDepth_;
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = live_[i]; c && c->isActiveAndEnabled()) {
      HookScope hook(*c->owner_);
      c->OnApplicationFocus(focused);
    }
  --passDepth_;
}

void World::BroadcastQuit() {
  ++passDepth_;
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = live_[i]; c && !c->destroyed_) {
      HookScope hook(*c->owner_);
      c->OnApplicationQuit();
    }
  --passDepth_;
}

void World::Clear() {
  // Searches afresh after each root, because the hooks of a destroyed object may create or destroy
  // others.
  for (;;) {
    GameObject* root = nullptr;
    for (auto& slot : slots_)
      if (slot.object && !slot.object->transform_->parent_) {
        root = slot.object.get();
        break;
      }
    if (!root) break;
    DestroyNow(*root);
  }
  delayed_.clear();
  destroyQueue_.clear();
}

int World::AddLayerListener(LayerListener listener) {
  int id = nextListenerId_++;
  layerListeners_.emplace_back(id, std::move(listener));
  return id;
}

void World::RemoveLayerListener(int id) {
  std::erase_if(layerListeners_, [id](const auto& e) { return e.first == id; });
}

void World::NotifyLayer(GameObject& obj, int oldLayer) {
  // Walks the vector itself, so a listener must not add or remove listeners from inside its call.
  for (auto& [id, listener] : layerListeners_) listener(obj, oldLayer);
}

void World::MoveToScene(GameObject& root, Scene* scene) {
  // Only roots carry a scene, so the object leaves its parent first, keeping its world placement;
  // its children follow through it.
  if (root.transform_->parent_) root.transform_->SetParent(nullptr, true);
  root.scene_ = scene;
}

std::vector<GameObject*> World::RootsOf(const Scene* scene) const {
  std::vector<GameObject*> roots;
  for (const auto& slot : slots_)
    if (slot.object && !slot.object->transform_->parent_ && slot.object->scene_ == scene && !slot.object->destroying_)
      roots.push_back(slot.object.get());
  // Sorted by id to give creation order, which reused slots do not keep.
  std::sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) { return a->instanceId_ < b->instanceId_; });
  return roots;
}

}  // namespace qm
