// The platform adapters start-up starts and waits on besides the backend:
// tracking consent, the social and attribution SDKs, local notifications,
// rewarded ads, in-app purchases and the game-service sign-in with its cloud
// store. The platform-services layer binds its adapters here per Engine;
// until then LocalPlatformServices answers as a phone without those services
// would: consent already determined, every request answered at once, the
// game service unavailable. It records each call, so tests can check them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/backend_service.h"

namespace qm {

class IPlatformServices {
 public:
  virtual ~IPlatformServices() = default;
  // Tracking consent.
  virtual void InitializeConsent() = 0;
  virtual bool IsConsentNotDetermined() const = 0;
  virtual void RequestAuthorization(std::function<void()> answered) = 0;
  virtual void InitializeSocial() = 0;
  virtual void InitializeAttribution() = 0;
  virtual void InitializeLocalPush() = 0;
  virtual void InitializeAds() = 0;
  virtual void InitializeIAP() = 0;
  // The game-service sign-in: calls back once with the outcome, which it
  // also stores as GlobalData::IsServiceLogin.
  virtual void LogIn(std::function<void(bool success)> callback) = 0;
  // Asks the game service's cloud store to synchronise.
  virtual void SyncCloud() = 0;
};

class LocalPlatformServices : public IPlatformServices {
 public:
  bool consentNotDetermined = false;
  // The sign-in's outcome; with `logInNeverAnswers` the callback never comes.
  bool logInSucceeds = false;
  bool logInNeverAnswers = false;
  // Every call by name, in order ("InitializeAds", "LogIn", ...).
  std::vector<std::string> calls;

  void InitializeConsent() override { calls.push_back("InitializeConsent"); }
  bool IsConsentNotDetermined() const override { return consentNotDetermined; }
  void RequestAuthorization(std::function<void()> answered) override;
  void InitializeSocial() override { calls.push_back("InitializeSocial"); }
  void InitializeAttribution() override { calls.push_back("InitializeAttribution"); }
  void InitializeLocalPush() override { calls.push_back("InitializeLocalPush"); }
  void InitializeAds() override { calls.push_back("InitializeAds"); }
  void InitializeIAP() override { calls.push_back("InitializeIAP"); }
  void LogIn(std::function<void(bool success)> callback) override;
  void SyncCloud() override { calls.push_back("SyncCloud"); }
  int CountOf(const std::string& call) const;
};

// The bindings of the running Engine. Null unbinds: the local stand-ins
// answer again. A bound object must outlive its binding.
class PlatformServices {
 public:
  static void BindBackend(IBackendService* backend);
  static void BindServices(IPlatformServices* services);
  static IBackendService& Backend();
  static IPlatformServices& Services();
  // The stand-ins themselves, which answer while nothing is bound.
  static LocalBackendService& LocalBackend();
  static LocalPlatformServices& LocalServices();
};

}  // namespace qm
