// Toasts: a short, already localised line over the screen that rises a
// little, fades out and goes by itself, asked for by "OnToastMessage" with a
// ToastParam or a plain text. The toast sub-state lives beside the lobby and
// battle UI states (none on the title); every line runs on real time, with
// no queue: two toasts overlap.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/game_model.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

struct ToastParam {
  std::string text;
  Vector3 position{0, 0, 0};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  int fontSize = 36;

  static ToastParam Create(std::string text) {
    ToastParam param;
    param.text = std::move(text);
    return param;
  }
  ToastParam SetText(std::string value) {
    text = std::move(value);
    return *this;
  }
  ToastParam SetPosition(Vector3 value) {
    position = value;
    return *this;
  }
  ToastParam SetAnchorMin(float x, float y) {
    anchorMin = {x, y};
    return *this;
  }
  ToastParam SetAnchorMax(float x, float y) {
    anchorMax = {x, y};
    return *this;
  }
  ToastParam SetPivot(Vector2 value) {
    pivot = value;
    return *this;
  }
  ToastParam SetFontSize(int value) {
    fontSize = value;
    return *this;
  }
};

class UIToastModel {};

// One pooled toast line: shown for 1 s while it rises, faded out in the
// second, back to the UI pool 2.1 s after it appeared. It keeps its rise and
// fade tweens for every later use.
class UIToastText : public Component {
 public:
  static constexpr const char* kTemplate = "UIToastText";
  static constexpr const char* kSound = "Sound_SFX_UI_24";
  Ref<Label> TextDescription;
  TweenOf<Vector3> moveTweener;

  RectTransform* rectTransform() const;
  // The line's group opacity, on its own object.
  CanvasGroup* Group() const { return gameObject().GetComponent<CanvasGroup>(); }
  void OnShow(const ToastParam& param);
  // Back to the UI pool.
  void OnLeave();

  // "TextDescription": path to the label (the group is on this object).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void CorShow();
  std::string textPath_;
  // The life of the pooled object the kept tweens were made in: tweens
  // target one life, so a line spawned again makes them anew.
  ObjectHandle tweenLife_;
};

class UIToastView : public IMonoView<UIToastModel> {
 public:
  static constexpr const char* kTemplate = "UIToastView";
  void OnEnter(UIToastModel&) override {}
  // Lines still showing go back to the pool with the view.
  void OnExit() override;
  void OnShow(const ToastParam& param);

 private:
  std::vector<Ref<UIToastText>> lines_;
};

class UIToastState : public UISubState_Base {
 public:
  std::unique_ptr<UIToastModel> Model;
  UIToastView* View() const { return view_.Get(); }

  void SetParams(ParamSet stateParams) override { UISubState_Base::SetParams(std::move(stateParams)); }
  void OnEnter() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;

 private:
  Ref<UIToastView> view_;
};

}  // namespace qm
