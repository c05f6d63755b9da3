#include "app/platform_services.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "foundation/global_data.h"

namespace qm {
namespace {

struct PlatformServicesSlot {
  IBackendService* backend = nullptr;
  IPlatformServices* services = nullptr;
  LocalBackendService localBackend;
  LocalPlatformServices localServices;
};

PlatformServicesSlot& Slot() { return Engine::Get().Service<PlatformServicesSlot>(); }

}  // namespace

void LocalPlatformServices::RequestAuthorization(std::function<void()> answered) {
  calls.push_back("RequestAuthorization");
  // Cleared before the answer runs, so a callback that asks again already reads the consent as
  // determined.
  consentNotDetermined = false;
  answered();
}

void LocalPlatformServices::LogIn(std::function<void(bool success)> callback) {
  calls.push_back("LogIn");
  // The call is recorded, but the callback is dropped and the stored login flag keeps its earlier
  // value.
  if (logInNeverAnswers) return;
  // Stored before the callback, which may read the flag instead of its argument.
  GlobalData::SetIsServiceLogin(logInSucceeds);
  callback(logInSucceeds);
}

int LocalPlatformServices::CountOf(const std::string& call) const {
  return int(std::count(calls.begin(), calls.end(), call));
}

void PlatformServices::BindBackend(IBackendService* backend) { Slot().backend = backend; }
void PlatformServices::BindServices(IPlatformServices* services) { Slot().services = services; }

IBackendService& PlatformServices::Backend() {
  PlatformServicesSlot& slot = Slot();
  return slot.backend ? *slot.backend : slot.localBackend;
}

IPlatformServices& PlatformServices::Services() {
  PlatformServicesSlot& slot = Slot();
  return slot.services ? *slot.services : slot.localServices;
}

LocalBackendService& PlatformServices::LocalBackend() { return Slot().localBackend; }
LocalPlatformServices& PlatformServices::LocalServices() { return Slot().localServices; }

}  // namespace qm
