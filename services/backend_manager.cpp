/*
 * Drives the mobile backend and boils its state down to one readiness result. Initialize checks
 * the dependencies, then opens the database and asks for the connection flag; ready leaves None
 * only once both availability and a connection answer are in. In test mode, connection and time
 * requests are answered at once without the backend.
 */
#include "services/backend_manager.h"

#include "foundation/global_data.h"
#include "engine/core/engine.h"
#include "services/desktop_backend.h"
#include "services/service_settings.h"

namespace qm {

BackendManager::BackendManager() : backend_(std::make_unique<DesktopBackend>()) {}

void BackendManager::Initialize() {
  ready = eResult::None;
  available = eResult::None;
  isConnection = false;
  DatabaseRef = false;
  // A second call raises the number, say from 1 to 2, so a dependency answer that captured 1 is
  // dropped instead of overwriting the newer start.
  const uint64_t generation = ++generation_;
  backend_->EnablePushAtStart([](const std::string&) {}, [](const std::string&) {});
  backend_->CheckAndFixDependencies([this, generation](eDependencyStatus status) {
    if (generation != generation_) return;
    if (status == eDependencyStatus::Available) {
      InitializeBackend();
      available = eResult::Success;
    } else {
      available = eResult::Failure;
    }
  });
}

void BackendManager::InitializeBackend() {
  backend_->SetDatabaseEndpoint(ServiceSettings::Get().databaseEndpoint);
  DatabaseRef = backend_->GetRootReference();
  REQConnection(nullptr);
}

void BackendManager::REQConnection(std::function<void(bool connected)> callback) {
  if (GlobalData::IsTestMode()) {
    if (callback) callback(true);
    return;
  }
  auto finish = [this, callback](bool connected) {
    // The callback runs before the fields are updated, so inside it isConnection and ready still
    // hold their earlier values.
    if (callback) callback(connected);
    isConnection = connected;
    SetDirtyConnection();
  };
  if (!DatabaseRef) {
    // No database yet: not connected, and readiness waits for the backend.
    finish(false);
    return;
  }
  backend_->ReadBoolOnce(".info/connected", [finish](bool ok, bool value) { finish(ok && value); });
}

void BackendManager::SetDirtyConnection() {
  // While availability is undecided, ready stays None, so a wait on it goes on rather than ending
  // in Failure.
  if (available == eResult::None) return;
  ready = available == eResult::Success && isConnection ? eResult::Success : eResult::Failure;
}

void BackendManager::REQTime(std::function<void(int64_t milliseconds)> callback) {
  if (GlobalData::IsTestMode()) {
    if (callback) callback(Engine::Get().device().clock.UnixMilliseconds());
    return;
  }
  backend_->WriteServerTimestamp("Timestamp", [callback](bool ok, int64_t committed) {
    if (callback) callback(ok ? committed : 0);
  });
}

void BackendManager::SendEvent(std::string_view name, const std::vector<BackendEventParameter>& parameters) {
  backend_->LogEvent(std::string(name), parameters);
}

void BackendManager::ReflashNotificationEnable(bool notificationOn) {
  if (notificationOn) {
    backend_->SubscribeTopic(std::string(TopicAll));
    backend_->SubscribeTopic(std::string(TopicAOS));
    return;
  }
  // Switching off also drops the ios topic, which switching on does not subscribe.
  for (std::string_view topic : {TopicAll, TopicIOS, TopicAOS}) backend_->UnsubscribeTopic(std::string(topic));
}

}  // namespace qm
