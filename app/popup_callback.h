// The actions a caller hands a popup it opens: confirm and cancel, run where
// the popup's own buttons say, and close, run once whenever and however the
// popup closes (a button or the back key). A small value record: each setter
// changes it and returns the changed copy, so a request is built in a chain.
// Start-up opens the terms, tracking-consent and prologue popups with it.
#pragma once

#include <functional>

namespace qm {

struct PopupCallback {
  std::function<void()> onConfirmCallback;
  std::function<void()> onCancelCallback;
  std::function<void()> onCloseCallback;

  const std::function<void()>& OnConfirmCallback() const { return onConfirmCallback; }
  const std::function<void()>& OnCancelCallback() const { return onCancelCallback; }
  const std::function<void()>& OnCloseCallback() const { return onCloseCallback; }

  PopupCallback SetConfirmCallback(std::function<void()> action) {
    onConfirmCallback = std::move(action);
    return *this;
  }
  PopupCallback SetCancelCallback(std::function<void()> action) {
    onCancelCallback = std::move(action);
    return *this;
  }
  PopupCallback SetCloseCallback(std::function<void()> action) {
    onCloseCallback = std::move(action);
    return *this;
  }
};

}  // namespace qm
