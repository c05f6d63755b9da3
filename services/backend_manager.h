// The game's front to the mobile backend: the start-up's network check (the
// realtime database's connection flag), the server clock (a server-timestamp
// transaction), analytics events and the push topics that follow the
// notification option. A failed time request answers 0, which the start-up's
// clock treats as no answer and asks again. Created on first use.
#pragma once

#include <memory>
#include <string_view>

#include "app/backend_service.h"
#include "foundation/singleton.h"
#include "services/mobile_backend.h"

namespace qm {

class BackendManager : public Singleton<BackendManager>, public IBackendService {
 public:
  static constexpr std::string_view TopicAll = "all";
  static constexpr std::string_view TopicIOS = "ios";
  static constexpr std::string_view TopicAOS = "aos";

  eResult ready = eResult::None;
  eResult available = eResult::None;
  bool isConnection = false;
  bool DatabaseRef = false;  // the database's root is at hand

  BackendManager();
  // Another backend (tests); the desktop's is made with the manager.
  void Use(std::unique_ptr<IMobileBackend> backend) { backend_ = std::move(backend); }
  IMobileBackend& backend() { return *backend_; }

  void Initialize() override;
  eResult Ready() const { return ready; }
  eResult ReadyState() const override { return ready; }
  void REQConnection(std::function<void(bool connected)> callback) override;
  void REQTime(std::function<void(int64_t milliseconds)> callback) override;
  void SendEvent(std::string_view name, const std::vector<BackendEventParameter>& parameters) override;
  void ReflashNotificationEnable(bool notificationOn) override;
  void SetDirtyConnection();

 private:
  void InitializeBackend();
  std::unique_ptr<IMobileBackend> backend_;
  uint64_t generation_ = 0;  // answers of an earlier Initialize are ignored
};

}  // namespace qm
