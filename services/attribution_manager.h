// The install-attribution SDK's front: started with the developer key and
// the app's store id from the settings (empty on the desktop: no key is
// built in), it receives every analytics event's name with an empty value
// map. On the desktop the SDK is a recorder. Kept for the whole run.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "foundation/singleton.h"
#include "services/attribution_front.h"
#include "services/name_event_recorder.h"
#include "services/store_service.h"

namespace qm {

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  virtual void Init(const std::string& devKey, const std::string& appId) = 0;
  virtual void Start() = 0;
  virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
};

class DesktopAttributionSdk : public IAttributionSdk, public NameEventRecorder {
 public:
  DesktopAttributionSdk() : NameEventRecorder("attribution") {}
  bool started = false;
  std::map<std::string, std::string> lastValues;
  void Init(const std::string&, const std::string&) override {}
  void Start() override { started = true; }
  void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
    lastValues = values;
    Record(name);
  }
};

class AttributionManager : public MonoSingletonWithCreateDontDestory<AttributionManager>, public IAttributionFront {
 public:
  std::map<std::string, std::string> dics;  // never filled: events go out without values

  void Use(std::unique_ptr<IAttributionSdk> sdk) { sdk_ = std::move(sdk); }
  IAttributionSdk& sdk();
  void Initialize();
  void SendEvent(std::string_view name) override;
  void SendIAPEvent(const StoreProduct& product);

  // The plain number in a price text: commas dropped, then the first run of
  // digits with an optional point ("1,200.00" -> "1200.00", "$4.99" ->
  // "4.99"); "" when there is none.
  static std::string GetRealNumber(const std::string& text);

 private:
  std::unique_ptr<IAttributionSdk> sdk_;
};

}  // namespace qm
