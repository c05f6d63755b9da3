/*
 * Reads the sling curve from the component's field data and, on waking, applies the frame rate and
 * single-touch input to the engine.
 */
#include "app/game_manager.h"

#include "engine/assets/fields.h"

namespace qm {

bool GameManager::LoadFields(const Fields& fields) {
  if (fields.Has("SlingCurve")) {
    CurveReadResult read = ReadCurve(fields.Raw("SlingCurve"));
    // A curve that cannot be read leaves SlingCurve unchanged.
    if (!read) fields.Error("SlingCurve", read.error);
    else SlingCurve = std::move(read.curve);
  }
  return fields.ok();
}

void GameManager::Awake() {
  MonoSingletonDontDestory<GameManager>::Awake();
  Engine& engine = Engine::Get();
  engine.time().targetFrameRate = kTargetFrameRate;
  engine.device().multiTouchEnabled = false;
}

}  // namespace qm
