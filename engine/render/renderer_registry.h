// Which renderers and cameras are live, and the sorting layer names: an
// engine service renderers join while enabled. The render system draws from
// it; game code without a render system can still read cameras and layers.
#pragma once

#include <vector>

#include "engine/render/sorting_layers.h"

namespace qm {

class Camera;
class Engine;
class Renderer;

class RendererRegistry {
 public:
  // The engine's registry, made on first use.
  static RendererRegistry& Of(Engine& engine);

  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  // Enabled renderers on active objects, in no particular order.
  const std::vector<Renderer*>& renderers() const { return renderers_; }

  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  // In the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // The enabled camera tagged "MainCamera", else the first enabled one; null when none.
  Camera* mainCamera() const;

  SortingLayers& sortingLayers() { return sortingLayers_; }
  const SortingLayers& sortingLayers() const { return sortingLayers_; }

 private:
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  SortingLayers sortingLayers_;
};

}  // namespace qm
