// Draws each frame into the engine's framebuffer: for every camera (by depth)
// its clear, then the world renderers it sees sorted by sorting layer, order
// in layer and creation; then the overlay passes (UI canvases) by their order.
// The window backend shows the framebuffer, the headless one screenshots it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/framebuffer.h"

namespace qm {

class Renderer;

struct RenderStats {
  int cameras = 0;
  int drawn = 0;   // renderers drawn, summed over cameras
  int culled = 0;  // renderers outside a camera's view or culling mask
};

class RenderSystem : public EngineSystem {
 public:
  using OverlayPass = std::function<void(Framebuffer&)>;

  void OnRender(Engine& engine) override { Render(engine); }
  // Draws a frame now, sized to the engine's screen.
  void Render(Engine& engine);

  Framebuffer& framebuffer() { return framebuffer_; }
  const Framebuffer& framebuffer() const { return framebuffer_; }

  // Lower orders draw first; equal orders in the order added. Returns an id.
  int AddOverlayPass(OverlayPass pass, int order = 0);
  void RemoveOverlayPass(int id);

  // The renderers of the last frame in drawing order, per camera in turn (tests, tools).
  const std::vector<const Renderer*>& lastDrawOrder() const { return lastOrder_; }
  const RenderStats& lastStats() const { return stats_; }

 private:
  struct Pass {
    int id;
    int order;
    OverlayPass draw;
  };
  Framebuffer framebuffer_;
  std::vector<Pass> passes_;
  int nextPassId_ = 1;
  std::vector<const Renderer*> lastOrder_;
  RenderStats stats_;
};

}  // namespace qm
