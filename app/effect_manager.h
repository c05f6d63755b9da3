// Takes pooled effects and effect movers from "EffectPool" by template name,
// initialised and not yet played, and flies goods icons to their counters:
// an amount split into up to divisionCount parts, one mover each, taking off
// 0.1 s apart, each reporting its part on arrival. A plain manager.
#pragma once

#include <functional>
#include <string_view>

#include "app/base_effect.h"
#include "app/effect_mover.h"
#include "app/pool_manager.h"
#include "engine/core/transform.h"
#include "foundation/singleton.h"

namespace qm {

class EffectManager : public Singleton<EffectManager> {
 public:
  // Null for an empty name or one the pool lacks (or no effect pool).
  template <class T>
  T* ShowEffect(std::string_view name) {
    T* effect = Take<T>(name);
    if (effect) effect->Initialize();
    return effect;
  }
  template <class T>
  T* ShowEffect(std::string_view name, Transform& parent) {
    T* effect = ShowEffect<T>(name);
    if (effect) {
      effect->transform().SetParent(&parent, false);
      effect->transform().SetLocalPosition({0, 0, 0});
      effect->transform().SetLocalRotation(Quaternion::Identity());
      effect->transform().SetLocalScale(Vector3::One());
    }
    return effect;
  }
  template <class T>
  T* ShowEffect(std::string_view name, Vector3 position) {
    T* effect = ShowEffect<T>(name);
    if (effect) effect->transform().SetPosition(position);
    return effect;
  }

  template <class T>
  T* ShowEffectMove(std::string_view name) {
    T* mover = Take<T>(name);
    if (mover) mover->Initialize();
    return mover;
  }
  // The end action is not used: callers give it with OnComplete.
  template <class T>
  T* ShowEffectMove(std::string_view name, const std::function<void()>& endAction) {
    return ShowEffectMove<T>(name);
  }
  template <class T>
  T* ShowEffectMove(std::string_view name, Transform& start, Transform& target) {
    T* mover = ShowEffectMove<T>(name);
    if (mover) mover->SetStart(start).SetTarget(target);
    return mover;
  }
  template <class T>
  T* ShowEffectMove(std::string_view name, Vector3 start, Vector3 target) {
    T* mover = ShowEffectMove<T>(name);
    if (mover) mover->SetStart(Vector2{start.x, start.y}).SetTarget(Vector2{target.x, target.y});
    return mover;
  }

  // `complete` gets each part's amount at its arrival; every arrival reports,
  // whatever `completeIndex`. Without the template the parts are reported at
  // once, so the counters still receive the whole amount.
  void ShowEffectGoods(std::string_view name, Vector3 start, Vector3 target, int count, int divisionCount,
                       std::function<void(int)> complete, int completeIndex = 0);

 private:
  template <class T>
  T* Take(std::string_view name) {
    if (name.empty()) return nullptr;
    Pool* pool = PoolManager::EffectPool();
    return pool ? pool->Spawn<T>(name) : nullptr;
  }
};

}  // namespace qm
