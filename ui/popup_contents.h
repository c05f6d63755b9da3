// Reusable content panels a popup view can embed, from the shared UI
// library: a model base holding the panel's own confirm, cancel and close
// actions, the panel base whose click handlers run them (each press again),
// and the tracking-consent explanation page built on it. Also the library's
// two template-cloning helpers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"

namespace qm {
class ObjectTemplate;
}

namespace qm::Zorvant {

template <class T>
class IPopupCallback {
 public:
  virtual ~IPopupCallback() = default;
  virtual T SetConfirmCallback(std::function<void()> action) = 0;
  virtual T SetCancelCallback(std::function<void()> action) = 0;
  virtual T SetCloseCallback(std::function<void()> action) = 0;
};

struct PopupCallback : IPopupCallback<PopupCallback> {
  std::function<void()> onConfirmCallback;
  std::function<void()> onCancelCallback;
  std::function<void()> onCloseCallback;

  static PopupCallback Create() { return {}; }
  const std::function<void()>& OnConfirmCallback() const { return onConfirmCallback; }
  const std::function<void()>& OnCancelCallback() const { return onCancelCallback; }
  const std::function<void()>& OnCloseCallback() const { return onCloseCallback; }
  PopupCallback SetConfirmCallback(std::function<void()> action) override {
    onConfirmCallback = std::move(action);
    return *this;
  }
  PopupCallback SetCancelCallback(std::function<void()> action) override {
    onCancelCallback = std::move(action);
    return *this;
  }
  PopupCallback SetCloseCallback(std::function<void()> action) override {
    onCloseCallback = std::move(action);
    return *this;
  }
};

class UIBasePopupContentsModel {
 public:
  virtual ~UIBasePopupContentsModel() = default;
  PopupCallback Callback;
  void SetPopupCallback(PopupCallback callback) { Callback = std::move(callback); }
};

template <class T>
class UIBasePopupContents : public Component {
 public:
  // Held between OnEnter and OnExit only.
  T* Model = nullptr;

  virtual void OnEnter(T& model) { Model = &model; }
  virtual void OnRefresh() = 0;
  virtual void OnExit() { Model = nullptr; }
  virtual void OnConfirmClick() { Run(Model ? Model->Callback.onConfirmCallback : nullptr); }
  virtual void OnCloseClick() { Run(Model ? Model->Callback.onCloseCallback : nullptr); }
  virtual void OnCancelClick() { Run(Model ? Model->Callback.onCancelCallback : nullptr); }
  // A touch on the panel's background closes.
  virtual void OnBGClick() { Run(Model ? Model->Callback.onCloseCallback : nullptr); }

 private:
  // A copy runs, so an action that ends the panel does not free itself.
  static void Run(std::function<void()> action) {
    if (action) action();
  }
};

class UIATTPopupContentsModel : public UIBasePopupContentsModel {
 public:
  UIATTPopupContentsModel(std::string speech, std::string title, std::string desc1, std::string desc2, std::string desc3,
                          std::string confirm)
      : TextSpeech(std::move(speech)),
        TextTitle(std::move(title)),
        TextDesc1(std::move(desc1)),
        TextDesc2(std::move(desc2)),
        TextDesc3(std::move(desc3)),
        TextConfirm(std::move(confirm)) {}
  std::string TextSpeech, TextTitle, TextDesc1, TextDesc2, TextDesc3, TextConfirm;
};

// The tracking-consent page: six labels, its confirm button bound to OnConfirmClick.
class UIATTPopupContents : public UIBasePopupContents<UIATTPopupContentsModel> {
 public:
  Ref<Label> textSpeech, textTitle, textDesc1, textDesc2, textDesc3, textConfirm;
  void OnRefresh() override;
  // The six labels and "ButtonConfirm" as paths from the panel.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[7];
};

// Template clones: null when the template gives none.
namespace Util {
GameObject* Clone(const ObjectTemplate* original);
// Null for an empty name or a missing template.
GameObject* LoadInstantiate(std::string_view fullName);
inline void Destroy(GameObject*) {}
inline void Destroy(GameObject*, float) {}
}  // namespace Util

}  // namespace qm::Zorvant
