// Draws each frame into the engine's framebuffer: for every camera (by depth)
// its clear, then the world renderers it sees sorted by sorting layer, order
// in layer and creation; then the overlay passes (UI canvases) by their order.
// The window backend shows the framebuffer, the headless one screenshots it.
// Headless engines draw only when someone looks: the frame a step leaves is
// drawn the first time its pixels are read, so nobody pays for frames nobody
// sees; drawing reads the scene and never changes it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// EveryFrame draws at the end of each step (a window shows them all);
// WhenAsked leaves the step's frame undrawn until its pixels are read.
enum class DrawPolicy { EveryFrame, WhenAsked };

class RenderSystem : public EngineSystem {
 public:
  using OverlayPass = std::function<void(Framebuffer&)>;

  void OnRender(Engine& engine) override;
  // Draws a frame now, sized to the engine's screen.
  void Render(Engine& engine);

  // Unset, an engine's own `headless` flag picks: headless draws when asked.
  void SetDrawPolicy(DrawPolicy policy) { policy_ = policy; }
  DrawPolicy drawPolicy(const Engine& engine) const;
  // Frames drawn since the system was made (tests, benchmarks).
  int64_t framesDrawn() const { return framesDrawn_; }

  // The last step's frame, drawn first when it is still owed.
  Framebuffer& framebuffer() {
    DrawOwedFrame();
    return framebuffer_;
  }
  const Framebuffer& framebuffer() const {
    DrawOwedFrame();
    return framebuffer_;
  }

  // Lower orders draw first; equal orders in the order added. Returns an id.
  int AddOverlayPass(OverlayPass pass, int order = 0);
  void RemoveOverlayPass(int id);

  // The renderers of the last frame in drawing order, per camera in turn (tests, tools).
  const std::vector<const Renderer*>& lastDrawOrder() const {
    DrawOwedFrame();
    return lastOrder_;
  }
  const RenderStats& lastStats() const {
    DrawOwedFrame();
    return stats_;
  }

 private:
  struct Pass {
    int id;
    int order;
    OverlayPass draw;
  };
  // Reading a frame is not changing the scene, so the const readers may
  // still draw the frame a skipped step owes.
  void DrawOwedFrame() const;

  Framebuffer framebuffer_;
  std::optional<DrawPolicy> policy_;
  Engine* owedBy_ = nullptr;  // the engine whose last step went undrawn
  int64_t framesDrawn_ = 0;
  std::vector<Pass> passes_;
  int nextPassId_ = 1;
  std::vector<const Renderer*> lastOrder_;
  RenderStats stats_;
};

}  // namespace qm
