/*
 * Hands out and takes back copies of one template, each tracked by a record in copies_ that the
 * other containers refer to by index. SpawnWhere takes the oldest live idle record from the ring;
 * when the ring is empty it has Generate make a copy, which enters the ring through Despawn, and
 * then looks again. Despawn closes the cycle by queueing the record at the ring's tail. Both
 * directions bump the copy's handle and store the new one in the record, and the two must stay in
 * step. Initialize supplies the parent under which idle copies wait.
 */
#include "app/spawner.h"

#include <algorithm>
#include <typeinfo>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace qm {
namespace {

Resources& ContentResources() {
  Engine& engine = Engine::Get();
  if (Resources* resources = engine.FindService<Resources>()) return *resources;
  return InstallResources(engine);
}

void IdentityLocal(Transform& t, Vector3 position = {}) {
  t.SetLocalPosition(position);
  t.SetLocalRotation(Quaternion::Identity());
  t.SetLocalScale(Vector3::One());
}

// A UI rectangle is a transform of its own kind: it keeps its layout values.
bool IsLayoutRect(const Transform& t) { return typeid(t) != typeid(Transform); }

}  // namespace

const ObjectTemplate* Spawner::Template() const {
  // A failed load is remembered too, so a missing template is looked up once; while the path is
  // empty nothing is marked, and a path set later still loads.
  if (!templateTried_ && !templatePath.empty()) {
    templateTried_ = true;
    template_ = ContentResources().LoadTemplate(templatePath);
    name_ = template_ ? template_->name() : std::string();
  }
  return template_;
}

const std::string& Spawner::name() const {
  Template();
  return name_;
}

void Spawner::Initialize(Transform& parent) {
  parent_ = &parent;
  // The raw parent pointer is used later only after this handle resolves, because the pool's
  // object may be destroyed first.
  parentHandle_ = parent.gameObject().handle();
  GameObject* first = nullptr;
  for (int i = 0; i < preloadAmount; ++i) {
    GameObject* copy = Generate();
    if (!copy) break;
    IdentityLocal(copy->transform());
    if (!first) first = copy;
  }
  if (!first) return;
  // A copy with a canvas of its own would draw over the screen while shown,
  // so it waits hidden.
  if (first->GetComponent<Canvas>()) return;
  // The warm-up showing: hidden again two frames later, unless the copy was
  // spawned meanwhile.
  first->SetActive(true);
  first->transform().SetPosition({-100, 0, 0});
  ObjectHandle shown = first->handle();
  TaskOptions options;
  options.segment = TaskSegment::Scaled;
  options.owner = &parent.gameObject();  // the spawner goes with its pool's object
  Engine::Get().tasks().Start(Routine{[] { return Wait::Frames(2); },
                                      [this, shown] {
                                        Engine& engine = Engine::Get();
                                        // A spawn in the meantime has bumped the handle, so
                                        // `shown` no longer resolves and a copy in use is not
                                        // hidden.
                                        GameObject* copy = engine.world().Resolve(shown);
                                        Copy* record = copy ? Find(*copy) : nullptr;
                                        if (record && record->idle && engine.world().Resolve(parentHandle_)) {
                                          copy->SetActive(false);
                                          copy->transform().SetPosition({0, 0, 0});
                                        }
                                        return Wait::Done();
                                      }},
                              options);
}

GameObject* Spawner::Generate() {
  const ObjectTemplate* original = Template();
  Engine& engine = Engine::Get();
  Transform* parent = engine.world().Resolve(parentHandle_) ? parent_ : nullptr;
  GameObject* copy = original ? ContentResources().Instantiate(*original, parent) : nullptr;
  if (!copy) {
    Log::WarnOnce("Spawner.Generate:" + templatePath,
                  "Pool: no copy of template '" + templatePath + "' could be made; its spawns give null");
    return nullptr;
  }
  copy->SetName(name_);
  uint32_t index;
  if (!freeCopies_.empty()) {
    index = freeCopies_.back();
    freeCopies_.pop_back();
    // A reused record may still be listed under its old object's slot. The entry goes only if it
    // still points here: if record 2 lost its object in slot 7 and record 5 then got a new object
    // in that slot, bySlot_[7] is 5 and must stay.
    if (Copy& old = copies_[index]; old.handle.index != UINT32_MAX) {
      auto it = bySlot_.find(old.handle.index);
      if (it != bySlot_.end() && it->second == index) bySlot_.erase(it);
    }
  } else {
    index = uint32_t(copies_.size());
    copies_.emplace_back();
    // The ring grows in order from its head, so queued copies keep their turn.
    std::vector<uint32_t> ring(copies_.size());
    // Unrolls the old ring to start at 0. With 3 places, head 2 and 2 queued, the entries at
    // places 2 and 0 move to 0 and 1 of the new ring.
    for (size_t i = 0; i < queued_; ++i) ring[i] = queue_[(head_ + i) % queue_.size()];
    queue_ = std::move(ring);
    head_ = 0;
    pooledList_.reserve(copies_.size());
  }
  // Taken only after copies_ has grown, since emplace_back may move the records.
  Copy& record = copies_[index];
  record.object = copy;
  record.handle = copy->handle();
  // Despawn refuses idle records, so a new one has to start as not idle to be parked.
  record.idle = false;
  record.dropped = false;
  bySlot_[copy->handle().index] = index;
  pooledList_.push_back(index);  // as if spawned, so the return below parks it
  Despawn(*copy);
  return copy;
}

// Only reports whether the copy is usable: an object already being destroyed counts as gone, and
// marking the record dropped is left to the callers.
GameObject* Spawner::Live(Copy& copy) const {
  GameObject* object = copy.dropped ? nullptr : Engine::Get().world().Resolve(copy.handle);
  if (object && object->IsDestroying()) object = nullptr;
  return object;
}

// Object slots are reused, so a matching slot index is not enough; the pointer and the handle's
// generation must match the record as well.
Spawner::Copy* Spawner::Find(const GameObject& object) const {
  auto it = bySlot_.find(object.handle().index);
  if (it == bySlot_.end()) return nullptr;
  Copy& record = const_cast<Copy&>(copies_[it->second]);
  if (record.dropped || record.object != &object || record.handle.generation != object.handle().generation)
    return nullptr;
  return &record;
}

// A record waits at most once and the ring has one place per record, so it does not overflow. With
// 4 places, head 3 and 2 queued, the next index goes to (3 + 2) % 4 = 1.
void Spawner::Enqueue(uint32_t index) {
  queue_[(head_ + queued_) % queue_.size()] = index;
  ++queued_;
}

Component* Spawner::SpawnWhere(Finder find, const char* typeName) {
  bool generated = false;
  for (;;) {
    Component* found = nullptr;
    GameObject* object = nullptr;
    uint32_t foundIndex = 0;
    {
      // Held only while the queue is searched: Generate below ends in Despawn, which locks the
      // same non-recursive mutex, so it must not run under this lock.
      std::lock_guard<std::mutex> lock(lock_);
      while (queued_ > 0) {
        uint32_t index = queue_[head_];
        Copy& record = copies_[index];
        object = Live(record);
        if (!object) {
          // Destroyed while idle: dropped, its record free for a new copy.
          head_ = (head_ + 1) % queue_.size();
          --queued_;
          record.idle = false;
          record.dropped = true;
          freeCopies_.push_back(index);
          continue;
        }
        found = find(*object);
        // The copies share one template, so the oldest answers for the rest. It stays at the head,
        // and the non-null object leads to the warning below instead of to a new copy.
        if (!found) break;
        foundIndex = index;
        head_ = (head_ + 1) % queue_.size();
        --queued_;
        record.idle = false;
        pooledList_.push_back(index);
        break;
      }
    }
    if (found) {
      object->BumpSpawn();
      // Without the new handle in the record, Find and Live would treat the copy as gone and it
      // could not be returned.
      copies_[foundIndex].handle = object->handle();
      object->transform().SetPosition({0, 0, 0});
      object->SetActive(true);
      return found;
    }
    if (object) {
      Log::WarnOnce(std::string("Spawner.Type:") + templatePath + typeName,
                    "Pool: copies of '" + name_ + "' carry no component of the asked type (" + typeName +
                        "); nothing spawned");
      return nullptr;
    }
    // One new copy per call: if it is gone by the second pass, the spawn gives up instead of
    // looping.
    if (generated || !Generate()) {
      if (generated)
        Log::WarnOnce("Spawner.Lost:" + templatePath, "Pool: the new copy of '" + name_ + "' did not survive; nothing spawned");
      return nullptr;
    }
    generated = true;
  }
}

GameObject* Spawner::SpawnObject() {
  Component* t = SpawnWhere([](GameObject& object) -> Component* { return &object.transform(); }, "GameObject");
  return t ? &t->gameObject() : nullptr;
}

GameObject* Spawner::SpawnObject(Transform* parent, Vector3 position) {
  GameObject* object = SpawnObject();
  if (object) PlaceUnder(*object, parent, position);
  return object;
}

void Spawner::PlaceUnder(GameObject& object, Transform* parent, Vector3 position) {
  object.transform().SetParent(parent, false);
  IdentityLocal(object.transform(), position);
}

bool Spawner::Despawn(GameObject& object) {
  Copy* record = Find(object);
  if (!record || record->idle || object.IsDestroying()) return false;
  object.SetActive(false);
  if (Engine::Get().world().Resolve(parentHandle_))
    object.transform().SetParent(parent_, !IsLayoutRect(object.transform()));
  // The use ends here: what its users still hold reads null.
  object.BumpSpawn();
  std::lock_guard<std::mutex> lock(lock_);
  uint32_t index = uint32_t(record - copies_.data());
  record->handle = object.handle();
  record->idle = true;
  Enqueue(index);
  auto it = std::find(pooledList_.begin(), pooledList_.end(), index);
  if (it != pooledList_.end()) pooledList_.erase(it);
  return true;
}

void Spawner::DespawnAll() {
  while (!pooledList_.empty()) {
    uint32_t index = pooledList_.back();
    GameObject* object = Live(copies_[index]);
    // Despawn takes the index out of pooledList_ itself, so the entry is popped by hand only when
    // the copy was not taken back.
    if (!object || !Despawn(*object)) {
      // Destroyed while spawned: dropped.
      pooledList_.pop_back();
      copies_[index].dropped = true;
      freeCopies_.push_back(index);
    }
  }
}

void Spawner::DespawnAll(std::string_view name) {
  for (size_t i = pooledList_.size(); i-- > 0;) {
    // Going backwards, an erased entry does not shift those still to visit. If one Despawn
    // shortens the list further, say from 5 entries to 2, indices 3 and 2 are skipped here.
    if (i >= pooledList_.size()) continue;
    GameObject* object = Live(copies_[pooledList_[i]]);
    if (object && object->name() == name) Despawn(*object);
  }
}

bool Spawner::IsSpawned(const GameObject& object) const {
  const Copy* record = Find(object);
  return !(record && record->idle);
}

bool Spawner::IsSpawned(std::string_view name) const {
  for (uint32_t index : pooledList_) {
    GameObject* object = Live(const_cast<Copy&>(copies_[index]));
    if (object && object->name() == name) return true;
  }
  return false;
}

// Counts records: a copy destroyed while idle is included until a spawn reaches it in the queue.
size_t Spawner::idleCount() const { return queued_; }
size_t Spawner::spawnedCount() const { return pooledList_.size(); }

}  // namespace qm
