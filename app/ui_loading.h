// The blocking loading overlay shown while the game waits for a platform
// service (cloud save or load, a store purchase): it dims the screen, locks
// the closing of popups while it shows, and hides by itself after its
// maximum time (shown with none, it stays until hidden). The UI manager
// owns the one overlay of the persistent scene.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scheduler.h"

namespace qm {

class UILoading : public Component {
 public:
  // The overlay's visible frame: its child "Frame" when there is one.
  GameObject* GoFrame() const;
  std::function<void()> OnHide;  // once, when the overlay hides
  Color dimColor = Color{0, 0, 0, 0.55f};

  // Shows the overlay; with `maxLoading` > 0 it hides by itself after that
  // many real seconds. A callback given earlier is replaced without running.
  void Show(float maxLoading, std::function<void()> hideCallback);
  // Unlocks popup closing, runs the hide callback once and hides; also when
  // not showing.
  void Hide();
  // Cancels a pending hide and hides after `sec` real seconds.
  void DelayHide(float sec);
  bool IsDisplay() const { return isDisplay_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SendLock(bool locked);
  void CancelPendingHide();
  void HideAfter(float seconds);

  bool isDisplay_ = false;
  TaskHandle pendingHide_;
  int overlayPass_ = 0;
};

}  // namespace qm
