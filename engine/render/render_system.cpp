/*
 * Turns the scene into pixels, either at once or on demand. OnRender draws immediately or just
 * remembers the engine in owedBy_; the readers in the header then go through DrawOwedFrame, which
 * runs Render for it. Several undrawn steps therefore cost one draw, showing the scene as it is
 * when read, and the remembered engine must still be alive then. Overlay passes are kept sorted as
 * they are added, so Render only walks them after the cameras.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/before_draw.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_registry.h"

namespace qm {

int RenderSystem::AddOverlayPass(OverlayPass pass, int order) {
  const int id = nextPassId_++;
  Pass p{id, order, std::move(pass)};
  // upper_bound lands after equal orders: adding order 0 to passes ordered 0, 0, 5 inserts at
  // index 2, behind the older zeros.
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order, [](int o, const Pass& q) { return o < q.order; });
  passes_.insert(at, std::move(p));
  return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [id](const Pass& p) { return p.id == id; }), passes_.end());
}

DrawPolicy RenderSystem::drawPolicy(const Engine& engine) const {
  if (policy_) return *policy_;
  return engine.config().headless ? DrawPolicy::WhenAsked : DrawPolicy::EveryFrame;
}

void RenderSystem::OnRender(Engine& engine) {
  if (drawPolicy(engine) == DrawPolicy::EveryFrame) Render(engine);
  else owedBy_ = &engine;
}

void RenderSystem::DrawOwedFrame() const {
  if (Engine* engine = owedBy_) const_cast<RenderSystem*>(this)->Render(*engine);
}

void RenderSystem::Render(Engine& engine) {
  // Cleared before any drawing, so a pass that reads framebuffer() midway gets the picture so far
  // instead of starting Render again.
  owedBy_ = nullptr;
  // The looks the last frames left to settle when drawn (poses) come first.
  if (BeforeDraw* owed = engine.FindService<BeforeDraw>()) owed->Run();
  ++framesDrawn_;
  if (framebuffer_.width() != engine.screenWidth() || framebuffer_.height() != engine.screenHeight())
    framebuffer_.Resize(engine.screenWidth(), engine.screenHeight());
  stats_ = {};
  lastOrder_.clear();

  RendererRegistry& registry = RendererRegistry::Of(engine);
  std::vector<Camera*> cameras;
  for (Camera* c : registry.cameras())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  // Stable, so cameras of equal depth keep the registry's order.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  // The screen is cleared once: not at all when the first camera fills all of it anyway.
  const bool firstFillsScreen = !cameras.empty() && cameras.front()->clearFlags() == CameraClearFlags::SolidColor && [&] {
    const Rect v = cameras.front()->pixelRect();
    return int(v.x) <= 0 && framebuffer_.height() - int(v.yMax()) <= 0 && int(v.x) + int(v.width) >= framebuffer_.width() &&
           framebuffer_.height() - int(v.yMax()) + int(v.height) >= framebuffer_.height();
  }();
  // Without this, pixels outside every camera's viewport would still show the previous frame.
  if (!firstFillsScreen) framebuffer_.Clear(Rgba8{0, 0, 0, 255});

  struct Item {
    int layer;
    int queue;
    int order;
    uint64_t serial;
    Renderer* renderer;
  };
  std::vector<Item> items;
  for (Camera* camera : cameras) {
    ++stats_.cameras;
    const Rect viewport = camera->pixelRect();
    const auto planes = camera->CalculateFrustumPlanes();
    items.clear();
    for (Renderer* r : registry.renderers()) {
      if (!r->isActiveAndEnabled()) continue;
      // The mask keeps the shift within 0..31; layer 33 would test bit 1.
      const int layerBit = 1 << (r->gameObject().layer() & 31);
      if ((camera->cullingMask() & layerBit) == 0 || !Camera::TestPlanesAABB(planes, r->bounds())) {
        ++stats_.culled;
        continue;
      }
      const Material* m = r->activeMaterial();
      // A renderer with no material sorts as queue 3000.
      items.push_back(Item{r->sortingLayerIndex(), m ? m->renderQueue() : 3000, r->sortingOrder(), r->serial(), r});
    }
    // Queue outranks order in layer. The serial settles full ties, which std::sort alone could
    // leave in a different order from frame to frame.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.queue != b.queue) return a.queue < b.queue;
      if (a.order != b.order) return a.order < b.order;
      return a.serial < b.serial;
    });
    const RenderContext context{framebuffer_, *camera, camera->worldToScreen(), &viewport};
    // No clear where the first thing drawn (the battlefield) hides all of it;
    // only a whole-pixel viewport clears exactly the pixels its clip draws.
    const bool wholePixels = viewport.x == std::floor(viewport.x) && viewport.y == std::floor(viewport.y) &&
                             viewport.width == std::floor(viewport.width) && viewport.height == std::floor(viewport.height);
    // Must follow the sort, since only the item drawn first can stand in for the clear.
    const bool hidden = wholePixels && !items.empty() && items.front().renderer->CoversOpaque(context, viewport);
    if (camera->clearFlags() == CameraClearFlags::SolidColor && !hidden) {
      Color bg = camera->backgroundColor();
      bg.a = 1;
      const Rgba8 px = Rgba8::FromColor(bg);
      // Viewport rows: screen y runs up, framebuffer rows down.
      const int x0 = static_cast<int>(viewport.x), w = static_cast<int>(viewport.width);
      // With a 600-row framebuffer and a viewport at y 100, height 200, yMax is 300 and top is
      // 300, so rows 300 to 499 are filled.
      const int top = framebuffer_.height() - static_cast<int>(viewport.yMax());
      framebuffer_.FillRect(x0, top, w, static_cast<int>(viewport.height), px);
    }
    for (const Item& item : items) {
      item.renderer->Draw(context);
      lastOrder_.push_back(item.renderer);
      ++stats_.drawn;
    }
  }

  // A pass may add or remove passes; walk a copy.
  std::vector<Pass> passes = passes_;
  // Because of the copy, a pass removed by an earlier one still runs this frame, and an added one
  // waits for the next.
  for (const Pass& p : passes) p.draw(framebuffer_);
}

}  // namespace qm
