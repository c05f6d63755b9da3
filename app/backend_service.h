// What start-up asks of the mobile backend: start it, check the realtime
// database's connection, fetch the server time, and apply the push-notice
// option to the push topics. The platform-services layer binds the real
// backend (see PlatformServices); until then LocalBackendService answers from
// the device: connected while the device has a network, the server time from
// the device clock, analytics events kept in memory. Tests script it to fail
// or to answer late.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/unbiased_time.h"

namespace qm {

// The outcome of an asynchronous platform request.
enum class eResult : int { None = -1, Failure = 0, Success = 1 };

// One typed parameter of an analytics event, named as the backend receives it.
struct BackendEventParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
  bool operator==(const BackendEventParameter&) const = default;
};

class IBackendService : public IServerTimeSource {
 public:
  // Resets the ready and availability states to None and the connection
  // flag to false, then starts the backend; once it is available it starts
  // one connection check.
  virtual void Initialize() = 0;
  // Whether the realtime database is connected; false when the read did not
  // complete or the backend is not available. Stores the flag and, once the
  // availability is known, sets the ready state. A test build answers true
  // at once without reading.
  virtual void REQConnection(std::function<void(bool connected)> callback) = 0;
  // REQTime (from IServerTimeSource): the server's time in ms since
  // 1970-01-01 UTC, 0 when it did not complete; a test build answers the
  // device's UTC time at once.
  // On: subscribes the topics "all" and "aos"; off: unsubscribes "all",
  // "ios" and "aos".
  virtual void ReflashNotificationEnable(bool notificationOn) = 0;
  // Success once started and connected, Failure once a check found
  // otherwise, None before that.
  virtual eResult ReadyState() const = 0;
  // Hands an analytics event to the backend's analytics; an empty list sends
  // the name alone. An unavailable backend drops it.
  virtual void SendEvent(std::string_view name, const std::vector<BackendEventParameter>& parameters) = 0;
};

class LocalBackendService : public IBackendService {
 public:
  // What the next answers are. Each request takes the front of its queue;
  // an empty queue answers as the device would.
  std::deque<bool> connectionAnswers;
  std::deque<int64_t> timeAnswers;  // 0 is a failed transaction
  // Real seconds before each answer comes; 0 answers inside the call.
  double answerDelaySeconds = 0;
  // The backend cannot start: availability Failure, every check false.
  bool startFails = false;

  int initializeCount = 0;
  int connectionRequests = 0;
  int timeRequests = 0;
  std::set<std::string> subscribedTopics;
  struct Event {
    std::string name;
    std::vector<BackendEventParameter> parameters;
    bool operator==(const Event&) const = default;
  };
  // The analytics events received, in order (kept even while unavailable);
  // a long run keeps only the latest kKeptEvents.
  static constexpr size_t kKeptEvents = 1000;
  std::vector<Event> events;

  void Initialize() override;
  void REQConnection(std::function<void(bool connected)> callback) override;
  void REQTime(std::function<void(int64_t milliseconds)> callback) override;
  void ReflashNotificationEnable(bool notificationOn) override;
  eResult ReadyState() const override { return readyState_; }
  void SendEvent(std::string_view name, const std::vector<BackendEventParameter>& parameters) override {
    if (events.size() >= kKeptEvents) events.erase(events.begin());
    events.push_back({std::string(name), parameters});
  }
  eResult Availability() const { return availability_; }
  bool IsConnected() const { return connected_; }

 private:
  void Answer(std::function<void()> answer);
  void UpdateReady();

  eResult readyState_ = eResult::None;
  eResult availability_ = eResult::None;
  bool connected_ = false;
};

}  // namespace qm
