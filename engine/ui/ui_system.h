// The UI toolkit's engine service: the live canvases, the layout queue, the
// reference resolution for canvas scalers, and drawing every canvas into the
// framebuffer through the render system's overlay pass. Added by InstallUi.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

class Canvas;
class Framebuffer;
class RenderSystem;
class RectTransform;
class Texture;

class UiSystem : public EngineSystem {
 public:
  UiSystem();
  ~UiSystem() override;

  // Canvases join while enabled.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Canvases that draw on their own, back to front: root canvases and nested
  // ones overriding the sorting, by sorting order, ties in hierarchy order.
  std::vector<Canvas*> SortedCanvases() const;

  // The resolution scalers fit when their template sets none (1080x1920).
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }

  // Sizes every root canvas to the current screen.
  void RefreshCanvases();

  // Layout queue (see layout_rebuilder.h).
  void QueueLayout(RectTransform& rect);
  void RebuildLayouts();
  bool inLayoutPass() const { return layoutDepth_ > 0; }
  struct LayoutPassScope {
    UiSystem* system;
    explicit LayoutPassScope(UiSystem* s) : system(s) { if (system) ++system->layoutDepth_; }
    ~LayoutPassScope() { if (system) --system->layoutDepth_; }
  };

  // Draws every canvas, back to front, over what the framebuffer holds.
  void Draw(Framebuffer& framebuffer);
  // A 1x1 white texture for images without a sprite.
  const Texture& whiteTexture() const { return *white_; }

  // Canvas sizes and the layout queue, after the components' LateUpdate.
  void OnLateUpdate(Engine& engine) override;

  // Draws the UI in the render system's overlay pass from now on.
  void HookOverlay(RenderSystem& render, int order = 0);

 private:
  std::vector<Canvas*> canvases_;
  std::vector<ObjectHandle> layoutQueue_;
  std::unordered_set<uint64_t> queued_;  // slot and generation of what the queue holds
  Vector2 referenceResolution_{1080, 1920};
  std::unique_ptr<Texture> white_;
  int layoutDepth_ = 0;
  RenderSystem* render_ = nullptr;
  int overlayPass_ = 0;
};

}  // namespace qm
