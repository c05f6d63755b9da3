/*
 * Covers the end of an effect's use: its return to the pool, its completion, and delayed actions
 * that must not outlive it.
 */
#include "app/base_effect.h"

#include "app/pool_manager.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace qm {

void BaseEffect::End() {
  if (Pool* pool = PoolManager::EffectPool()) pool->Despawn(*this);
  if (endAction) {
    // Moved out and cleared first, so a completion set while this one runs isn't wiped afterwards.
    std::function<void()> complete = std::move(endAction);
    endAction = nullptr;
    complete();
  }
}

BaseEffect& BaseEffect::SetLocalPosition(float x, float y) {
  transform().SetLocalPosition({x, y, 0});
  return *this;
}

void BaseEffect::AfterThisUse(double seconds, std::function<void()> action) {
  TaskOptions options;
  options.owner = &gameObject();
  // Identifies this use, not just the object: it stops resolving once the copy is returned, and
  // the action is dropped.
  ObjectHandle use = gameObject().handle();
  Engine::Get().tasks().After(
      seconds,
      [use, action = std::move(action)] {
        if (Engine::Get().world().Resolve(use)) action();
      },
      options);
}

bool BaseEffect::LoadFields(const Fields& fields) {
  duration = fields.Float("duration", duration);
  isLoop = fields.Bool("isLoop", isLoop);
  return fields.ok();
}

}  // namespace qm
