/*
 * Builds each pool from its template, prepares it and files it in PoolDic, where the static
 * getters find it through the manager's instance. A pool that cannot be built is left out and the
 * rest still follow, so callers must expect null from a getter.
 */
#include "app/pool_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace qm {

void PoolManager::Initialize() {
  gameObject().SetActive(true);
  for (std::string_view name :
       {PoolName::Actor, PoolName::UI, PoolName::UIPopup, PoolName::Affect, PoolName::Bullet, PoolName::Effect})
    InitializePool(name);
}

void PoolManager::InitializePool(std::string_view name) {
  Engine& engine = Engine::Get();
  Resources* resources = engine.FindService<Resources>();
  if (!resources) resources = &InstallResources(engine);
  std::string path = std::string(PoolPath) + std::string(name);
  const ObjectTemplate* original = resources->LoadTemplate(path);
  if (!original) return;
  GameObject* object = resources->Instantiate(*original, &transform());
  if (!object) return;
  Pool* pool = object->GetComponent<Pool>();
  if (!pool) {
    // The instance already exists under the manager here, so it is destroyed rather than left
    // behind as a stray child.
    Log::Error("PoolManager: '" + path + "' has no Pool component; the pool is not registered");
    engine.world().Destroy(*object);
    return;
  }
  object->SetActive(true);
  // Clears any placement the template carried, so the pool's space coincides with the manager's.
  object->transform().SetLocalPosition({0, 0, 0});
  object->transform().SetLocalRotation(Quaternion::Identity());
  object->transform().SetLocalScale(Vector3::One());
  // Runs before filing, so GetPool hands out only pools whose spawners are ready.
  pool->Initialize();
  if (pool->Name != name)
    Log::Warning("PoolManager: '" + path + "' names itself '" + pool->Name + "'; the getter of '" +
                 std::string(name) + "' will not find it");
  // The key is the pool's own Name: if "Prefab/Pool/EffectPool" calls itself "FxPool",
  // EffectPool() returns null. A later pool with the same Name replaces the link.
  PoolDic[pool->Name] = pool;
}

Pool* PoolManager::GetPool(std::string_view name) {
  PoolManager* manager = Instance();
  if (!manager) return nullptr;
  auto it = manager->PoolDic.find(name);
  if (it == manager->PoolDic.end()) return nullptr;
  return it->second.Get();
}

}  // namespace qm
