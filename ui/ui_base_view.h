// The base of the lobby's tab views: the view object stays alive and keeps
// its layout; entering and leaving only switch its canvas's drawing.
#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "ui/ui_path.h"

namespace qm {

template <class T>
class IUIBaseView : public Component {
 public:
  T* Model = nullptr;
  Ref<Canvas> ViewCanvas;

  virtual void OnEnter(T& model) {
    Model = &model;
    OnActive();
  }
  virtual void OnExit() { OnInactive(); }
  virtual void OnActive() {
    if (Canvas* canvas = ViewCanvas.Get()) canvas->SetEnabled(true);
  }
  virtual void OnInactive() {
    if (Canvas* canvas = ViewCanvas.Get()) canvas->SetEnabled(false);
  }

  // "Canvas": path to the canvas (empty: the canvas on this object).
  bool LoadFields(const Fields& fields) override {
    canvasPath_ = fields.String("Canvas");
    return fields.ok();
  }

 protected:
  void Awake() override {
    ViewCanvas = canvasPath_.empty() ? Ref<Canvas>(gameObject().GetComponent<Canvas>())
                                     : BindPath<Canvas>(*this, canvasPath_, "Canvas");
  }

 private:
  std::string canvasPath_;
};

}  // namespace qm
