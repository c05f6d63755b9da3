/*
 * Enabling the object restarts the ramp from zero, and Update then derives the blur from the game
 * time since that moment and hands it to the renderer until the duration has passed.
 */
#include "app/blur_transition.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "foundation/util_wait.h"

namespace qm {

void BlurTransition::Write(float value) {
  blur_ = value;
  if (Renderer* renderer = gameObject().GetComponent<Renderer>()) {
    MaterialPropertyBlock block;
    // The block is read back first so that other properties already set on the renderer survive
    // this write.
    renderer->GetPropertyBlock(block);
    block.SetFloat("_Blur", value);
    renderer->SetPropertyBlock(block);
  }
}

void BlurTransition::OnEnable() {
  startTime = float(Engine::Get().time().time);
  Write(0);
}

void BlurTransition::Update() {
  if (Util::IsPassTime(startTime, duration)) return;
  // With range 100, duration 0.3 and a linear ease, 0.15 s in gives t = 0.5 and a blur of 50.
  float t = duration > 0 ? (float(Engine::Get().time().time) - startTime) / duration : 1.0f;
  Write(range * EvaluateEase(easeType, t));
}

bool BlurTransition::LoadFields(const Fields& fields) {
  duration = fields.Float("duration", duration);
  range = fields.Float("range", range);
  if (fields.Has("easeType")) {
    std::string name = fields.String("easeType");
    if (auto ease = ParseEase(name)) easeType = *ease;
    else fields.Error("easeType", "unknown ease '" + name + "'");
  }
  return fields.ok();
}

}  // namespace qm
