/*
 * Holds one borrowed UI binding per engine; Get returns null when there is no engine, no slot or
 * nothing bound.
 */
#include "app/scene_ui.h"

#include "engine/core/engine.h"

namespace qm {
namespace {

struct SceneUISlot {
  ISceneUI* bound = nullptr;
};

}  // namespace

void SceneUI::Bind(ISceneUI* ui) { Engine::Get().Service<SceneUISlot>().bound = ui; }

ISceneUI* SceneUI::Get() {
  Engine* engine = Engine::TryGet();
  SceneUISlot* slot = engine ? engine->FindService<SceneUISlot>() : nullptr;
  return slot ? slot->bound : nullptr;
}

}  // namespace qm
