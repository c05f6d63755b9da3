// How the platform services talk to the screen: plain UI messages, the alert
// dialog ("OpenAlertPopup"), toasts ("OnToastMessage") and the blocking
// loading overlay. Messages go through the UI-state hub when it runs, else to
// whatever UI hub is bound; with none they are dropped, as every UI send is.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/alert_popup_param.h"
#include "foundation/event_param.h"

namespace qm {

class ServiceUI {
 public:
  static void Send(std::string_view msg);
  static void Send(std::string_view msg, ParamSet params);
  static void Alert(const AlertPopupParam& alert) { Send("OpenAlertPopup", MakeParamSet(alert)); }
  // A toast of a localisation key, localised now; the toast state takes the
  // plain text as a request of its own.
  static void ToastKey(std::string_view localizeKey);
  static void Toast(const std::string& text) { Send("OnToastMessage", MakeParamSet(text)); }
  // A question to the UI (the hub's states and popups may answer); true only
  // for an answer of true, false without a UI or an answer.
  static bool AskYes(std::string_view question);

  // The loading overlay of the loaded scenes, when there is one.
  static void ShowLoading(float maxSeconds, std::function<void()> onHide = {});
  static void HideLoading();
  static bool IsLoadingShown();
};

}  // namespace qm
