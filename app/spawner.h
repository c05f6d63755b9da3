// The copies of one object template in a named pool: an idle queue (first
// in, first out) and the list of copies handed out, in spawn order. Every
// copy carries the template's name exactly. Spawning reuses the oldest idle
// copy or makes one more; returning deactivates the copy and parks it under
// the pool. Neither allocates once enough copies exist. Used by Pool.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qm {

class ObjectTemplate;
class Transform;

class Spawner {
 public:
  Spawner() = default;
  Spawner(const Spawner&) = delete;
  Spawner& operator=(const Spawner&) = delete;

  // From the pool template: the object template's path and the copies made
  // at initialisation.
  std::string templatePath;
  int preloadAmount = 0;

  // The template's object name; empty when the template cannot be loaded.
  const std::string& name() const;

  // Makes the preload copies under `parent`. The first one is shown once at
  // (-100, 0, 0) for two frames so its first draw costs nothing during play.
  void Initialize(Transform& parent);
  // A new idle copy, or null (reported once) when none can be made.
  GameObject* Generate();

  // The oldest idle copy carrying a T, active at the world origin; null when
  // the template's copies carry no T or none can be made (reported once,
  // the idle copies stay queued).
  template <class T>
  T* Spawn() {
    return static_cast<T*>(SpawnWhere(
        [](GameObject& object) -> Component* { return object.GetComponent<T>(); }, typeid(T).name()));
  }
  // Under `parent` at local `position`, identity rotation, scale one.
  template <class T>
  T* Spawn(Transform* parent, Vector3 position = {}) {
    T* spawned = Spawn<T>();
    if (spawned) PlaceUnder(spawned->gameObject(), parent, position);
    return spawned;
  }
  // As a typed weak reference, for a caller that keeps the copy past the frame.
  template <class T>
  Ref<T> SpawnRef(Transform* parent = nullptr, Vector3 position = {}) {
    return Ref<T>(parent ? Spawn<T>(parent, position) : Spawn<T>());
  }
  GameObject* SpawnObject();
  GameObject* SpawnObject(Transform* parent, Vector3 position = {});

  // Parks a spawned copy again; an idle, destroyed or foreign object is left
  // alone. Returns whether it was taken back. References to the copy taken
  // before read null from then on.
  bool Despawn(GameObject& object);
  bool Despawn(Component& component) { return Despawn(component.gameObject()); }
  // Every spawned copy, from the last spawned to the first.
  void DespawnAll();
  // Every spawned copy named `name`, from the last to the first.
  void DespawnAll(std::string_view name);

  // True unless the object is one of this spawner's idle copies.
  bool IsSpawned(const GameObject& object) const;
  // Whether a live spawned copy is named `name`.
  bool IsSpawned(std::string_view name) const;
  // Whether the object is a live copy of this spawner, idle or spawned.
  bool Owns(const GameObject& object) const { return Find(object) != nullptr; }

  size_t idleCount() const;
  size_t spawnedCount() const;

 private:
  struct Copy {
    GameObject* object = nullptr;
    ObjectHandle handle;  // updated at every spawn and return
    bool idle = false;
    bool dropped = true;  // destroyed by someone else, or a free record
  };
  using Finder = Component* (*)(GameObject&);

  Component* SpawnWhere(Finder find, const char* typeName);
  void PlaceUnder(GameObject& object, Transform* parent, Vector3 position);
  Copy* Find(const GameObject& object) const;
  // Live object of a record, or null (the record is then dropped).
  GameObject* Live(Copy& copy) const;
  void Enqueue(uint32_t index);
  const ObjectTemplate* Template() const;

  Transform* parent_ = nullptr;
  ObjectHandle parentHandle_;
  mutable const ObjectTemplate* template_ = nullptr;
  mutable bool templateTried_ = false;
  mutable std::string name_;

  // poolQueue: a ring of record indices, sized to the records, so a warm
  // spawner's queue never allocates.
  std::mutex lock_;
  std::vector<uint32_t> queue_;
  size_t head_ = 0;
  size_t queued_ = 0;
  std::vector<uint32_t> pooledList_;  // spawned records in spawn order
  std::vector<Copy> copies_;
  std::vector<uint32_t> freeCopies_;
  std::unordered_map<uint32_t, uint32_t> bySlot_;  // object slot index -> record
};

}  // namespace qm
