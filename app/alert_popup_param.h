// A request for the generic alert dialog, sent as "OpenAlertPopup": title,
// text, which buttons show (close, confirm, cancel, watch an ad, purchase
// with its currency and price) and what each does. A value record copied into
// the message: every setter changes it and returns the changed copy. The
// close action runs once when the alert closes, whichever button (or the back
// key) closed it; start-up's network alerts retry from it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "app/popup_callback.h"
#include "app/resource_manager.h"

namespace qm {

// Buttons as bit flags; 1 is not used.
enum class ePopupButtonType : int {
  Close = 2,
  Confirm = 4,
  Cancel = 8,
  Ads = 16,
  Purchase = 32,
  ConfirmOrClose = 6,
  ConfirmOrCancel = 12,
  AdsOrCancel = 24,
  PurchaseOrClose = 34,
};

// The alert's five actions: confirm, cancel, close, watch an ad, purchase.
struct PopupAlertCallback {
  std::function<void()> onConfirmCallback;
  std::function<void()> onCancelCallback;
  std::function<void()> onCloseCallback;
  std::function<void()> onAdsCallback;
  std::function<void()> onPurchaseCallback;

  const std::function<void()>& OnConfirmCallback() const { return onConfirmCallback; }
  const std::function<void()>& OnCancelCallback() const { return onCancelCallback; }
  const std::function<void()>& OnCloseCallback() const { return onCloseCallback; }
  const std::function<void()>& OnAdsCallback() const { return onAdsCallback; }
  const std::function<void()>& OnPurchaseCallback() const { return onPurchaseCallback; }
  PopupAlertCallback SetConfirmCallback(std::function<void()> action) {
    onConfirmCallback = std::move(action);
    return *this;
  }
  PopupAlertCallback SetCancelCallback(std::function<void()> action) {
    onCancelCallback = std::move(action);
    return *this;
  }
  PopupAlertCallback SetCloseCallback(std::function<void()> action) {
    onCloseCallback = std::move(action);
    return *this;
  }
  PopupAlertCallback SetAdsCallback(std::function<void()> action) {
    onAdsCallback = std::move(action);
    return *this;
  }
  PopupAlertCallback SetPurchaseCallback(std::function<void()> action) {
    onPurchaseCallback = std::move(action);
    return *this;
  }
};

struct AlertPopupParam {
  int PopupButtonMask = int(ePopupButtonType::ConfirmOrClose);
  std::string title;
  std::string description;
  std::string yesText;
  std::string noText;
  // The ad button's label; empty until set.
  std::string adsText;
  // The currency and price shown on the purchase button.
  eCoinType coinType = eCoinType::None;
  float price = 0;
  PopupAlertCallback callback;
  // Whether the back key may close the dialog.
  bool isPossibleClose = true;

  // The default request: confirm and close, the common title and button
  // texts of the localisation table, no actions.
  static AlertPopupParam Create();

  const std::string& Title() const { return title; }
  const std::string& Description() const { return description; }
  const std::string& ConfirmText() const { return yesText; }
  const std::string& CancelText() const { return noText; }
  const std::string& AdsText() const { return adsText; }
  eCoinType CoinType() const { return coinType; }
  float Price() const { return price; }
  bool IsPossibleClose() const { return isPossibleClose; }
  bool HasButton(ePopupButtonType type) const { return (PopupButtonMask & int(type)) != 0; }
  const std::function<void()>& OnConfirmCallback() const { return callback.onConfirmCallback; }
  const std::function<void()>& OnCancelCallback() const { return callback.onCancelCallback; }
  const std::function<void()>& OnCloseCallback() const { return callback.onCloseCallback; }
  const std::function<void()>& OnAdsCallback() const { return callback.onAdsCallback; }
  const std::function<void()>& OnPurchaseCallback() const { return callback.onPurchaseCallback; }

  AlertPopupParam SetTitle(std::string text) {
    title = std::move(text);
    return *this;
  }
  AlertPopupParam SetDescription(std::string text) {
    description = std::move(text);
    return *this;
  }
  AlertPopupParam SetYesText(std::string text) {
    yesText = std::move(text);
    return *this;
  }
  AlertPopupParam SetNoText(std::string text) {
    noText = std::move(text);
    return *this;
  }
  AlertPopupParam SetAdsText(std::string text) {
    adsText = std::move(text);
    return *this;
  }
  AlertPopupParam SetPurchase(eCoinType type, float amount) {
    coinType = type;
    price = amount;
    return *this;
  }
  // The mask becomes the OR of the given flags, starting again from 0.
  AlertPopupParam SetButtonType(std::initializer_list<ePopupButtonType> types) {
    PopupButtonMask = 0;
    for (ePopupButtonType t : types) PopupButtonMask |= int(t);
    return *this;
  }
  AlertPopupParam SetConfirmCallback(std::function<void()> action) {
    callback.onConfirmCallback = std::move(action);
    return *this;
  }
  AlertPopupParam SetCancelCallback(std::function<void()> action) {
    callback.onCancelCallback = std::move(action);
    return *this;
  }
  AlertPopupParam SetCloseCallback(std::function<void()> action) {
    callback.onCloseCallback = std::move(action);
    return *this;
  }
  AlertPopupParam SetAdsCallback(std::function<void()> action) {
    callback.onAdsCallback = std::move(action);
    return *this;
  }
  AlertPopupParam SetPurchaseCallback(std::function<void()> action) {
    callback.onPurchaseCallback = std::move(action);
    return *this;
  }
  AlertPopupParam SetPossibleClose(bool possible) {
    isPossibleClose = possible;
    return *this;
  }
};

}  // namespace qm
