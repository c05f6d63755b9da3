/*
 * Shows and hides a dimming overlay, with at most one timed hide pending. Show and DelayHide
 * cancel the pending hide before arming another, and both the timed and the direct way out end in
 * Hide. The overlay pass stays registered while the component is enabled and paints only while the
 * display flag is set.
 */
#include "app/ui_loading.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/raster.h"
#include "engine/render/render_system.h"
#include "foundation/event_name.h"
#include "foundation/ui_hub_link.h"

namespace qm {
namespace {
// Above the transition: nothing reaches the game through it.
constexpr int kLoadingOverlayOrder = 1100;
}  // namespace

GameObject* UILoading::GoFrame() const {
  Transform* frame = transform().Find("Frame");
  return frame ? &frame->gameObject() : nullptr;
}

void UILoading::SendLock(bool locked) {
  if (IEventReceiver* ui = UIHubLink::Get())
    ui->OnEvent(EventMessageManager::CreateMessage(EventName::SetLockClosePopup, MakeParamSet(locked)), true);
}

void UILoading::CancelPendingHide() {
  if (pendingHide_.valid())
    if (Engine* engine = Engine::TryGet()) engine->tasks().Stop(pendingHide_);
  pendingHide_ = {};
}

// Overwrites the stored handle, so callers must cancel the pending hide first; otherwise the older
// task could no longer be stopped and would still hide the overlay.
void UILoading::HideAfter(float seconds) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &gameObject();
  pendingHide_ = Engine::Get().tasks().After(seconds, [this] {
    // Cleared first because Hide cancels whatever handle is stored, and here that would be the
    // task now running.
    pendingHide_ = {};
    Hide();
  }, options);
}

void UILoading::Show(float maxLoading, std::function<void()> hideCallback) {
  gameObject().SetActive(true);
  isDisplay_ = true;
  if (GameObject* frame = GoFrame()) frame->SetActive(true);
  CancelPendingHide();
  SendLock(true);
  OnHide = std::move(hideCallback);
  if (maxLoading > 0) HideAfter(maxLoading);
}

void UILoading::Hide() {
  SendLock(false);
  if (OnHide) {
    // Emptied before the call, so a Hide made from inside the callback does not run it a second
    // time.
    std::function<void()> callback = std::move(OnHide);
    OnHide = nullptr;
    callback();
  }
  isDisplay_ = false;
  if (GameObject* frame = GoFrame()) frame->SetActive(false);
  CancelPendingHide();
}

void UILoading::DelayHide(float sec) {
  CancelPendingHide();
  HideAfter(sec);
}

void UILoading::OnEnable() {
  if (RenderSystem* render = Engine::Get().FindService<RenderSystem>())
    overlayPass_ = render->AddOverlayPass(
        [this](Framebuffer& fb) {
          if (isDisplay_) FillRectBlend(fb, Rect{0, 0, float(fb.width()), float(fb.height())}, dimColor);
        },
        kLoadingOverlayOrder);
}

// The engine may already be gone at shutdown, hence TryGet here, where OnEnable uses Get. A pass
// number of 0 means none is registered.
void UILoading::OnDisable() {
  if (overlayPass_)
    if (Engine* engine = Engine::TryGet())
      if (RenderSystem* render = engine->FindService<RenderSystem>()) render->RemoveOverlayPass(overlayPass_);
  overlayPass_ = 0;
}

}  // namespace qm
