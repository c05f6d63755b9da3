/*
 * Keeps duplicate-free lists of live renderers and cameras as plain pointers it does not own, so
 * whoever joins must also leave before it dies. The main camera is chosen from the camera list on
 * each call.
 */
#include "engine/render/renderer_registry.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace qm {

RendererRegistry& RendererRegistry::Of(Engine& engine) { return engine.Service<RendererRegistry>(); }

void RendererRegistry::Add(Renderer* renderer) {
  if (std::find(renderers_.begin(), renderers_.end(), renderer) == renderers_.end()) renderers_.push_back(renderer);
}

void RendererRegistry::Remove(Renderer* renderer) {
  renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), renderer), renderers_.end());
}

void RendererRegistry::AddCamera(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void RendererRegistry::RemoveCamera(Camera* camera) {
  // The rest keep their order, on which mainCamera's fallback to the front depends.
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

Camera* RendererRegistry::mainCamera() const {
  for (Camera* c : cameras_)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

}  // namespace qm
