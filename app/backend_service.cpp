/*
 * Answers backend requests from scripted queues or the device's own state. Outside test mode a
 * request fixes its answer when it is made, and Answer delivers it at once or after the delay. A
 * delivered connection answer also updates the ready state, which combines it with the
 * availability set in Initialize.
 */
#include "app/backend_service.h"

#include "engine/core/engine.h"
#include "foundation/global_data.h"

namespace qm {

void LocalBackendService::Initialize() {
  ++initializeCount;
  readyState_ = eResult::None;
  availability_ = eResult::None;
  connected_ = false;
  availability_ = startFails ? eResult::Failure : eResult::Success;
  // The callback is empty because the check is wanted for its effect on the connection flag and
  // ready state.
  if (availability_ == eResult::Success) REQConnection([](bool) {});
}

void LocalBackendService::REQConnection(std::function<void(bool connected)> callback) {
  ++connectionRequests;
  if (GlobalData::IsTestMode()) {
    callback(true);
    return;
  }
  bool answer = Engine::Get().device().reachability != NetworkReachability::NotReachable;
  if (!connectionAnswers.empty()) {
    answer = connectionAnswers.front();
    connectionAnswers.pop_front();
  }
  // Overrides a scripted answer too, after its queue entry has been used up.
  if (availability_ != eResult::Success) answer = false;
  Answer([this, answer, callback = std::move(callback)] {
    connected_ = answer;
    UpdateReady();
    callback(answer);
  });
}

void LocalBackendService::REQTime(std::function<void(int64_t milliseconds)> callback) {
  ++timeRequests;
  int64_t now = Engine::Get().device().clock.UnixMilliseconds();
  if (GlobalData::IsTestMode()) {
    callback(now);
    return;
  }
  int64_t answer = now;
  if (!timeAnswers.empty()) {
    answer = timeAnswers.front();
    timeAnswers.pop_front();
  }
  if (availability_ != eResult::Success) answer = 0;
  Answer([answer, callback = std::move(callback)] { callback(answer); });
}

void LocalBackendService::ReflashNotificationEnable(bool notificationOn) {
  if (notificationOn) {
    subscribedTopics.insert("all");
    subscribedTopics.insert("aos");
  } else {
    for (const char* topic : {"all", "ios", "aos"}) subscribedTopics.erase(topic);
  }
}

void LocalBackendService::Answer(std::function<void()> answer) {
  if (answerDelaySeconds <= 0) {
    answer();
    return;
  }
  TaskOptions options;
  // Real time, so an answer still arrives while the game is paused.
  options.segment = TaskSegment::Unscaled;
  Engine::Get().tasks().After(answerDelaySeconds, std::move(answer), options);
}

void LocalBackendService::UpdateReady() {
  if (availability_ == eResult::None) return;
  // Availability Success with no connection gives Failure; a later check that connects turns it to
  // Success.
  readyState_ = availability_ == eResult::Success && connected_ ? eResult::Success : eResult::Failure;
}

}  // namespace qm
