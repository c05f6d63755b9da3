/*
 * Passes every call from the game's service interfaces straight to the singleton manager that does
 * the work. The classes keep no state and add no checks, so readiness, ordering and errors are
 * left to the managers and the callers. Answers come back as the manager's return value or through
 * the callback handed on to it.
 */
#include "services/service_bindings.h"

#include "services/ads_manager.h"
#include "services/attribution_manager.h"
#include "services/backend_manager.h"
#include "services/game_service_manager.h"
#include "services/iap_manager.h"
#include "services/idfa_manager.h"
#include "services/local_push_manager.h"
#include "services/social_manager.h"

namespace qm {

void ServicesPlatform::InitializeConsent() { IDFAManager::Instance().Initilize(); }
bool ServicesPlatform::IsConsentNotDetermined() const { return IDFAManager::Instance().IsNotDetermined(); }
// `answered` goes to the manager as it is; nothing here calls it, so the manager alone decides
// when it runs.
void ServicesPlatform::RequestAuthorization(std::function<void()> answered) {
  IDFAManager::Instance().RequestAuthorization(answered);
}
void ServicesPlatform::InitializeSocial() { SocialManager::Instance().Initialize(); }
void ServicesPlatform::InitializeAttribution() { AttributionManager::Instance().Initialize(); }
void ServicesPlatform::InitializeLocalPush() { LocalPushManager::Instance().Initialize(); }
void ServicesPlatform::InitializeAds() { AdsManager::Instance().Initialize(); }
void ServicesPlatform::InitializeIAP() { IAPManager::Instance().Initialize(); }
// The callback is moved on and must not be used here after the call; the same goes for
// REQConnection and REQTime.
void ServicesPlatform::LogIn(std::function<void(bool success)> callback) {
  GameServiceManager::Instance().LogIn(std::move(callback));
}
// Hands over nullptr and returns nothing, so a caller cannot learn through this method whether or
// when the cloud is ready.
void ServicesPlatform::SyncCloud() { GameServiceManager::Instance().InitializeCloud(nullptr); }

void BackendLink::Initialize() { BackendManager::Instance().Initialize(); }
void BackendLink::REQConnection(std::function<void(bool connected)> callback) {
  BackendManager::Instance().REQConnection(std::move(callback));
}
void BackendLink::REQTime(std::function<void(int64_t milliseconds)> callback) {
  BackendManager::Instance().REQTime(std::move(callback));
}
void BackendLink::ReflashNotificationEnable(bool notificationOn) {
  BackendManager::Instance().ReflashNotificationEnable(notificationOn);
}
// Asked anew on each call, never cached, so two calls in a row may differ.
eResult BackendLink::ReadyState() const { return BackendManager::Instance().ReadyState(); }
void BackendLink::SendEvent(std::string_view name, const std::vector<BackendEventParameter>& parameters) {
  BackendManager::Instance().SendEvent(name, parameters);
}

// SocialManager hands the name to its SDK with a value of 0, without first looking at whether the
// SDK has started.
void SocialLink::SendEvent(std::string_view name) { SocialManager::Instance().SendEvent(name); }
void AttributionLink::SendEvent(std::string_view name) { AttributionManager::Instance().SendEvent(name); }

std::string GameServiceLink::GetStringCloud(std::string_view key) {
  return GameServiceManager::Instance().GetStringCloud(key);
}
void GameServiceLink::ReportLeaderboard(std::string_view leaderboardId, int64_t score) {
  GameServiceManager::Instance().ReportLeaderboard(leaderboardId, score);
}

}  // namespace qm
