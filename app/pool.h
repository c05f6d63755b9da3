// One named pool: a scene object built from a pool template ("Prefab/Pool/"
// + its name), holding one Spawner per object template. Callers spawn and
// return copies by template name; the pool owns every copy it ever made.
// A copy kept past the frame is held as a Ref (SpawnRef), never as a raw
// pointer: returning a copy or spawning it again ends the old use's
// references. Reached through PoolManager.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/spawner.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qm {

class Pool : public Component {
 public:
  std::string Name;
  // One spawner per object template, in the pool template's order.
  std::vector<std::unique_ptr<Spawner>> SpawnList;
  // The initialised spawners by template name; a later spawner of a name
  // already present is never used.
  std::map<std::string, Spawner*, std::less<>> SpawnDic;

  // Survives scene loads; initialises each spawner and files it by name.
  void Initialize();

  // Null for an empty or unknown name.
  template <class T>
  T* Spawn(std::string_view name) {
    Spawner* spawner = Find(name);
    return spawner ? spawner->Spawn<T>() : nullptr;
  }
  template <class T>
  T* Spawn(std::string_view name, Transform* parent, Vector3 position = {}) {
    Spawner* spawner = Find(name);
    return spawner ? spawner->Spawn<T>(parent, position) : nullptr;
  }
  // The same as typed weak references, for a caller that keeps the copy past
  // the frame: they read null once the copy is returned, destroyed or
  // respawned for another use.
  template <class T>
  Ref<T> SpawnRef(std::string_view name) {
    return Ref<T>(Spawn<T>(name));
  }
  template <class T>
  Ref<T> SpawnRef(std::string_view name, Transform* parent, Vector3 position = {}) {
    return Ref<T>(Spawn<T>(name, parent, position));
  }
  GameObject* SpawnObject(std::string_view name);
  GameObject* SpawnObject(std::string_view name, Transform* parent, Vector3 position = {});

  // By the copy's name; a copy of no spawner here is ignored.
  void Despawn(GameObject& object);
  void Despawn(Component& component) { Despawn(component.gameObject()); }
  // After `duration` seconds of game time, unless the copy was returned or
  // spawned again meanwhile (then that later use is left alone).
  void Despawn(Component& component, float duration);
  void DespawnAll();
  void DespawnAll(std::string_view name);

  bool IsSpawned(const GameObject& object) const;
  bool IsSpawned(const Component& component) const { return IsSpawned(component.gameObject()); }
  bool IsSpawned(std::string_view name) const;
  bool IsContains(std::string_view name) const { return Find(name) != nullptr; }
  Spawner* Find(std::string_view name) const;

  // {"Name": "EffectPool", "SpawnList": [{"template": "Prefab/...", "preloadAmount": 3}, ...]}
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
