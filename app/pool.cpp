/*
 * Routes spawns and returns to the spawner filed under the template name. LoadFields fills
 * SpawnList and Initialize files it into SpawnDic, which is all that Find reads, so spawning
 * before Initialize yields null. A copy finds its way back by its object's current name, so
 * renaming a spawned copy cuts it off from its spawner.
 */
#include "app/pool.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace qm {

void Pool::Initialize() {
  Engine::Get().scenes().DontDestroyOnLoad(gameObject());
  for (auto& spawner : SpawnList) {
    const std::string& name = spawner->name();
    // A skipped duplicate is not initialised, though it stays owned by SpawnList. The check also
    // lets Initialize run again without preparing a filed spawner twice.
    if (SpawnDic.count(name)) continue;
    spawner->Initialize(transform());
    SpawnDic.emplace(name, spawner.get());
  }
}

Spawner* Pool::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = SpawnDic.find(name);
  return it == SpawnDic.end() ? nullptr : it->second;
}

GameObject* Pool::SpawnObject(std::string_view name) {
  Spawner* spawner = Find(name);
  return spawner ? spawner->SpawnObject() : nullptr;
}

GameObject* Pool::SpawnObject(std::string_view name, Transform* parent, Vector3 position) {
  Spawner* spawner = Find(name);
  return spawner ? spawner->SpawnObject(parent, position) : nullptr;
}

void Pool::Despawn(GameObject& object) {
  if (Spawner* spawner = Find(object.name())) spawner->Despawn(object);
}

void Pool::Despawn(Component& component, float duration) {
  // A copy returned or reused before the delay ends is not this use any more:
  // its reference reads null then.
  Ref<Transform> use(component.transform());
  // The pool is held weakly as well: if it is destroyed during the delay, the task finds null and
  // does nothing.
  Ref<Pool> pool(this);
  Engine::Get().tasks().After(double(duration), [use, pool] {
    Transform* used = use.Get();
    Pool* self = pool.Get();
    if (used && self) self->Despawn(used->gameObject());
  });
}

void Pool::DespawnAll() {
  for (auto& [name, spawner] : SpawnDic) spawner->DespawnAll();
}

void Pool::DespawnAll(std::string_view name) {
  // Every spawner receives the name and decides itself what matches, so this does not depend on
  // the key it is filed under.
  for (auto& [key, spawner] : SpawnDic) spawner->DespawnAll(name);
}

bool Pool::IsSpawned(const GameObject& object) const {
  Spawner* spawner = Find(object.name());
  return spawner && spawner->IsSpawned(object);
}

bool Pool::IsSpawned(std::string_view name) const {
  Spawner* spawner = Find(name);
  return spawner && spawner->IsSpawned(name);
}

bool Pool::LoadFields(const Fields& fields) {
  Name = fields.String("Name");
  for (const Fields& entry : fields.Children("SpawnList")) {
    auto spawner = std::make_unique<Spawner>();
    spawner->templatePath = entry.String("template");
    spawner->preloadAmount = entry.Int("preloadAmount");
    // An entry with an error is still appended; the failure shows only in the returned ok(), which
    // the caller has to check.
    if (spawner->templatePath.empty()) entry.Error("template", "missing: the object template's path");
    if (spawner->preloadAmount < 0) entry.Error("preloadAmount", "must not be negative");
    SpawnList.push_back(std::move(spawner));
  }
  if (Name.empty()) fields.Error("Name", "missing: the pool's registry name");
  return fields.ok();
}

}  // namespace qm
