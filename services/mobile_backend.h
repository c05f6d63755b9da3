// What the game asks of the mobile backend: a dependency check, the realtime
// database (its endpoint, root, a one-time read and a server-timestamp
// transaction), analytics events and push topics. Answers come on the game
// thread, never inside the asking call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/backend_service.h"

namespace qm {

enum class eDependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

class IMobileBackend {
 public:
  virtual ~IMobileBackend() = default;
  virtual void CheckAndFixDependencies(std::function<void(eDependencyStatus)> done) = 0;
  virtual void SetDatabaseEndpoint(const std::string& url) = 0;
  // Whether a root reference can be had (the database answers).
  virtual bool GetRootReference() = 0;
  // A boolean read once at `path`; `ok` false when the read failed.
  virtual void ReadBoolOnce(const std::string& path, std::function<void(bool ok, bool value)> done) = 0;
  // A transaction writing the server's timestamp at `path`; the committed
  // milliseconds since 1970-01-01 UTC when `ok`.
  virtual void WriteServerTimestamp(const std::string& path, std::function<void(bool ok, int64_t committed)> done) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<BackendEventParameter>& parameters) = 0;
  virtual void SubscribeTopic(const std::string& topic) = 0;
  virtual void UnsubscribeTopic(const std::string& topic) = 0;
  // Push tokens register at start; token and message events.
  virtual void EnablePushAtStart(std::function<void(const std::string& token)> onToken,
                                 std::function<void(const std::string& message)> onMessage) = 0;
};

}  // namespace qm
