// The model bases of the UI triads: PopupModel holds what a popup shows and
// the actions its opener passed in, and runs the close action once per
// opening however the popup closes; UIModel is the base of the models of
// sub-screens whose view already stands in the scene.
#pragma once

#include <functional>
#include <utility>

#include "app/popup_callback.h"

namespace qm {

class IPopupModel {};

class PopupModel {
 public:
  virtual ~PopupModel() = default;
  PopupCallback Callback;

  virtual void OnEnter(PopupCallback callback) { Callback = std::move(callback); }
  // The close action runs and is cleared, so it runs at most once per opening.
  virtual void OnExit() {
    if (!Callback.onCloseCallback) return;
    std::function<void()> close = std::move(Callback.onCloseCallback);
    Callback.onCloseCallback = nullptr;
    close();
  }
};

class UIModel {
 public:
  virtual ~UIModel() = default;
  virtual void OnEnter() {}
  virtual void OnExit() {}
};

}  // namespace qm
