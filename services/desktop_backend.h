// The desktop's mobile backend: available at once, connected while the
// device has a network, its server time the device clock in UTC. It keeps
// the latest analytics events in memory and the push topics subscribed in
// "push_topics.json". Tests script it: unavailable, disconnected or failed
// reads, failed time transactions (an answer of 0), late or no answers.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/mobile_backend.h"

namespace qm {

class DesktopBackend : public IMobileBackend {
 public:
  static constexpr size_t kKeptEvents = 1000;
  struct Event {
    std::string name;
    std::vector<BackendEventParameter> parameters;
  };

  bool available = true;
  std::deque<bool> connectionAnswers;  // scripted reads; with none left, the device's reachability
  std::deque<bool> timeSucceeds;       // scripted transactions; with none left, they succeed
  double answerSeconds = 0;            // every answer comes at least a frame later
  bool noAnswer = false;               // reads and transactions never answer

  int dependencyChecks = 0;
  int reads = 0;
  int transactions = 0;
  std::string endpoint;
  std::vector<Event> events;

  DesktopBackend();

  void CheckAndFixDependencies(std::function<void(eDependencyStatus)> done) override;
  void SetDatabaseEndpoint(const std::string& url) override { endpoint = url; }
  bool GetRootReference() override { return available; }
  void ReadBoolOnce(const std::string& path, std::function<void(bool ok, bool value)> done) override;
  void WriteServerTimestamp(const std::string& path, std::function<void(bool ok, int64_t committed)> done) override;
  void LogEvent(const std::string& name, const std::vector<BackendEventParameter>& parameters) override;
  void SubscribeTopic(const std::string& topic) override;
  void UnsubscribeTopic(const std::string& topic) override;
  void EnablePushAtStart(std::function<void(const std::string&)>, std::function<void(const std::string&)>) override {}

  const std::set<std::string>& topics() const { return topics_; }

 private:
  void SaveTopics() const;
  std::string topicsPath_;
  std::set<std::string> topics_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace qm
