// The social SDK's front: started by the start-up, it reports an app
// activation when the SDK is up and again each time the game comes back to
// the foreground, and receives every analytics event's name. On the desktop
// the SDK is a recorder of what it was told. Kept for the whole run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/singleton.h"
#include "services/name_event_recorder.h"
#include "services/social_front.h"
#include "services/store_service.h"

namespace qm {

class ISocialSdk {
 public:
  virtual ~ISocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> completion) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, float valueToSum) = 0;
  virtual void LogPurchase(float price, const std::string& currency, const std::string& productId,
                           const std::string& packageName) = 0;
};

class DesktopSocialSdk : public ISocialSdk, public NameEventRecorder {
 public:
  DesktopSocialSdk() : NameEventRecorder("social") {}
  bool neverInitializes = false;
  int activations = 0;
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> completion) override;
  void ActivateApp() override { ++activations; }
  void LogAppEvent(const std::string& name, float) override { Record(name); }
  void LogPurchase(float, const std::string&, const std::string& productId, const std::string&) override {
    Record("purchase " + productId);
  }

 private:
  bool initialized_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class SocialManager : public MonoSingletonWithCreateDontDestory<SocialManager>, public ISocialFront {
 public:
  bool isReady = false;

  // Another SDK (tests); the desktop's is made with the manager.
  void Use(std::unique_ptr<ISocialSdk> sdk) { sdk_ = std::move(sdk); }
  ISocialSdk& sdk();
  bool IsReady() const { return isReady; }
  void Initialize();
  void SendEvent(std::string_view name) override;
  void SendIAPEvent(const StoreProduct& product);

 protected:
  void OnApplicationFocus(bool focused) override;

 private:
  void OnInitialized();
  std::unique_ptr<ISocialSdk> sdk_;
};

}  // namespace qm
