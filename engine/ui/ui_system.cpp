/*
 * Keeps the list of canvases, runs queued layouts and draws the canvases in sorted order. Each
 * late update fits the canvases to the screen and then rebuilds the marked layouts; drawing
 * happens separately, when the overlay pass calls Draw. The layout queue holds handles, so objects
 * that no longer resolve are skipped. The canvas list holds plain pointers it does not own, so a
 * canvas must be removed before it is destroyed.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace qm {
namespace {

// Root instance id, then sibling indices down to the object: hierarchy order.
std::vector<int> HierarchyKey(const Transform& t) {
  // Collected from the object upward, then reversed. Sibling index 2 under index 0 under a root
  // with id 57 gives {57, 0, 2}. A parent's key {57, 0} is a prefix of it and compares as less, so
  // the parent sorts first.
  std::vector<int> key;
  const Transform* at = &t;
  for (; at->parent(); at = at->parent()) key.push_back(at->GetSiblingIndex());
  key.push_back(at->gameObject().GetInstanceID());
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

UiSystem::UiSystem() : white_(std::make_unique<Texture>("UiWhite", 1, 1)) {
  white_->SetPixel(0, 0, Rgba8{255, 255, 255, 255});
}

UiSystem::~UiSystem() {
  // The pass calls back through this, so it must go before the system does; the render system has
  // to be alive at this point.
  if (render_) render_->RemoveOverlayPass(overlayPass_);
}

void UiSystem::HookOverlay(RenderSystem& render, int order) {
  // Drop the earlier pass, or hooking twice would draw the UI twice.
  if (render_) render_->RemoveOverlayPass(overlayPass_);
  render_ = &render;
  overlayPass_ = render.AddOverlayPass([this](Framebuffer& fb) { Draw(fb); }, order);
}

void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  struct Entry {
    Canvas* canvas;
    bool world;
    int order;
    std::vector<int> key;
  };
  std::vector<Entry> entries;
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled() || !c->sortsOnItsOwn()) continue;
    bool world = c->rootCanvas().renderMode() == CanvasRenderMode::WorldSpace;
    entries.push_back({c, world, c->sortingOrder(), HierarchyKey(c->transform())});
  }
  // World-space canvases sit in the world, under every screen-space one.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.world != b.world) return a.world;
    if (a.order != b.order) return a.order < b.order;
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.canvas);
  return out;
}

void UiSystem::RefreshCanvases() {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  // Walk a copy, so a change to canvases_ during the loop does not upset it.
  std::vector<Canvas*> snapshot = canvases_;
  for (Canvas* c : snapshot) c->FitToScreen(engine->screenWidth(), engine->screenHeight(), referenceResolution_);
}

void UiSystem::QueueLayout(RectTransform& rect) {
  ObjectHandle h = rect.gameObject().handle();
  // The slot index fills the high 32 bits and the generation the low ones: index 3, generation 2
  // becomes 0x0000000300000002. The insert fails for a rect already waiting, which keeps the queue
  // free of duplicates.
  if (queued_.insert(uint64_t(h.index) << 32 | h.generation).second) layoutQueue_.push_back(h);
}

void UiSystem::RebuildLayouts() {
  if (layoutQueue_.empty()) return;
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  std::vector<ObjectHandle> queue;
  // Queue and set are emptied together before the rebuild. Rects queued during it start a new
  // queue, and a stale entry in queued_ would block later requests for the same rect.
  queue.swap(layoutQueue_);
  queued_.clear();
  std::vector<RectTransform*> marked;
  for (const ObjectHandle& h : queue)
    if (GameObject* obj = engine->world().Resolve(h); obj && obj->activeInHierarchy())
      if (auto* rt = dynamic_cast<RectTransform*>(&obj->transform())) marked.push_back(rt);
  // Makes inLayoutPass() true until this function returns.
  LayoutPassScope scope(this);
  RebuildMarkedLayouts(marked);
}

void UiSystem::Draw(Framebuffer& framebuffer) {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  RefreshCanvases();
  for (Canvas* c : SortedCanvases()) DrawCanvas(framebuffer, *engine, *this, *c);
}

void UiSystem::OnLateUpdate(Engine& engine) {
  // Sizes come first, so layouts are rebuilt against the current canvas size.
  RefreshCanvases();
  RebuildLayouts();
}

}  // namespace qm
