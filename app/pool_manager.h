// The registry of the six named pools, placed in the persistent scene: at
// start-up Initialize builds each pool from its template "Prefab/Pool/" +
// name, in a fixed order, before any scene content spawns anything. The
// pools are children of the manager's object and live for the whole run.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "app/pool.h"
#include "foundation/singleton.h"

namespace qm {

namespace PoolName {
inline constexpr std::string_view Actor = "ActorPool";
inline constexpr std::string_view UI = "UIPool";
inline constexpr std::string_view UIPopup = "UIPopupPool";
inline constexpr std::string_view Affect = "AffectPool";
inline constexpr std::string_view Bullet = "BulletPool";
inline constexpr std::string_view Effect = "EffectPool";
}  // namespace PoolName

class PoolManager : public MonoSingletonDontDestory<PoolManager> {
 public:
  static constexpr std::string_view PoolPath = "Prefab/Pool/";

  // Activates the manager's object and builds the six pools in order.
  void Initialize();
  // A pool from "Prefab/Pool/" + name, filed under its own Name. A missing
  // template (logged by the resources) leaves the pool unregistered.
  void InitializePool(std::string_view name);

  // The registered pool of a name; null when it is not registered (or no
  // manager exists).
  static Pool* GetPool(std::string_view name);
  static Pool* ActorPool() { return GetPool(PoolName::Actor); }
  static Pool* UIPool() { return GetPool(PoolName::UI); }
  static Pool* UIPopupPool() { return GetPool(PoolName::UIPopup); }
  static Pool* AffectPool() { return GetPool(PoolName::Affect); }
  static Pool* BulletPool() { return GetPool(PoolName::Bullet); }
  static Pool* EffectPool() { return GetPool(PoolName::Effect); }

  // Pools by name; weak links, so a destroyed pool reads as absent.
  std::map<std::string, Ref<Pool>, std::less<>> PoolDic;
};

}  // namespace qm
