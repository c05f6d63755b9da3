/*
 * Starts a scene load with activation held back and records its end in a shared watch that callers
 * poll.
 */
#include "app/scene_load_watch.h"

#include "engine/core/engine.h"

namespace qm {

std::shared_ptr<SceneLoadWatch> SceneLoadWatch::Start(const std::string& sceneName) {
  AsyncOperation* operation = Engine::Get().scenes().LoadSceneAsync(sceneName);
  if (!operation) return nullptr;
  operation->allowSceneActivation = false;
  auto watch = std::make_shared<SceneLoadWatch>();
  watch->operation = operation;
  // The callback holds only a weak reference, so it does not keep an abandoned watch alive and
  // does nothing once the watch is gone.
  std::weak_ptr<SceneLoadWatch> weak = watch;
  operation->completed = [weak] {
    if (auto w = weak.lock()) w->done = true;
  };
  return watch;
}

bool SceneLoadWatch::IsHeld() const { return done || (operation && operation->progress() >= 0.9f); }

void SceneLoadWatch::Allow() {
  allowed = true;
  if (operation && !done) operation->allowSceneActivation = true;
}

}  // namespace qm
