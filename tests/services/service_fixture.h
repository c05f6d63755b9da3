// The platform-service tests' fixture: the analytics fixture's tables and
// recording fronts, a started profile, a recorder bound as the UI hub (alerts,
// toasts and plain messages in order) and helpers to answer alerts and step
// the engine's real-time clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/alert_popup_param.h"
#include "app/localize_manager.h"
#include "engine/core/engine.h"
#include "foundation/message_recorder.h"
#include "log_fixture.h"
#include "services/purchase_manager.h"

namespace qm::testing {

class ServiceTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    StartServices();
  }
  void StartServices() {
    Start();
    AddText("Localize_Toast_16", "Buy {0}?");
    ui = &RecordingUIHub::Instance();
  }
  // A callback that keeps every result it gets.
  ResultCallback Collect() {
    return [this](eResult r) { results.push_back(r); };
  }
  std::vector<AlertPopupParam> Alerts() const {
    std::vector<AlertPopupParam> alerts;
    for (const MessageRecorder::Entry& e : ui->received)
      if (e.msg == "OpenAlertPopup" && IsType<AlertPopupParam>(e.params))
        alerts.push_back(Cast<AlertPopupParam>(e.params)->item1);
    return alerts;
  }
  std::vector<std::string> Toasts() const {
    std::vector<std::string> toasts;
    for (const MessageRecorder::Entry& e : ui->received)
      if (e.msg == "OnToastMessage" && IsType<std::string>(e.params)) toasts.push_back(Cast<std::string>(e.params)->item1);
    return toasts;
  }
  // The messages other than alerts and toasts, in order.
  std::vector<std::string> Plain() const {
    std::vector<std::string> names;
    for (const MessageRecorder::Entry& e : ui->received)
      if (e.msg != "OpenAlertPopup" && e.msg != "OnToastMessage") names.push_back(e.msg);
    return names;
  }
  // The player confirms the latest alert (its confirm action; the dialog closes first).
  void ConfirmLastAlert() {
    std::vector<AlertPopupParam> alerts = Alerts();
    ASSERT_FALSE(alerts.empty());
    if (alerts.back().OnCloseCallback()) alerts.back().OnCloseCallback()();
    ASSERT_TRUE(alerts.back().OnConfirmCallback());
    alerts.back().OnConfirmCallback()();
  }
  void CloseLastAlert() {
    std::vector<AlertPopupParam> alerts = Alerts();
    ASSERT_FALSE(alerts.empty());
    if (alerts.back().OnCloseCallback()) alerts.back().OnCloseCallback()();
  }
  // One English text whose form a test reads, beside those added before.
  void AddText(std::string key, std::string en) {
    LocalizeText text;
    text.en = std::move(en);
    texts.emplace_back(std::move(key), std::move(text));
    LocalizeManager::Instance().SetTexts(texts);
  }
  void StepSeconds(double seconds) { engine.StepSeconds(seconds); }
  bool ProfileSaved() const { return std::filesystem::exists(ProfilePath()); }

  std::vector<std::pair<std::string, LocalizeText>> texts;
  RecordingUIHub* ui = nullptr;
  std::vector<eResult> results;
};

}  // namespace qm::testing
