// The seams the rest of the game reaches the platform services through, each
// forwarding to its manager at the moment of the call (so a manager made
// again later is the one reached): the start-up's platform services and
// backend, the analytics fronts of the social and attribution SDKs, and the
// game data's cloud and leaderboard seams (its notice marks are the UI's).
// The binary's start-up owns one of each and binds them.
#pragma once


#include "app/platform_services.h"
#include "data/game_data_services.h"
#include "services/attribution_front.h"
#include "services/social_front.h"

namespace qm {

class ServicesPlatform : public IPlatformServices {
 public:
  void InitializeConsent() override;
  bool IsConsentNotDetermined() const override;
  void RequestAuthorization(std::function<void()> answered) override;
  void InitializeSocial() override;
  void InitializeAttribution() override;
  void InitializeLocalPush() override;
  void InitializeAds() override;
  void InitializeIAP() override;
  void LogIn(std::function<void(bool success)> callback) override;
  void SyncCloud() override;
};

class BackendLink : public IBackendService {
 public:
  void Initialize() override;
  void REQConnection(std::function<void(bool connected)> callback) override;
  void REQTime(std::function<void(int64_t milliseconds)> callback) override;
  void ReflashNotificationEnable(bool notificationOn) override;
  eResult ReadyState() const override;
  void SendEvent(std::string_view name, const std::vector<BackendEventParameter>& parameters) override;
};

class SocialLink : public ISocialFront {
 public:
  void SendEvent(std::string_view name) override;
};

class AttributionLink : public IAttributionFront {
 public:
  void SendEvent(std::string_view name) override;
};

class GameServiceLink : public IGameDataCloud, public IGameDataLeaderboard {
 public:
  std::string GetStringCloud(std::string_view key) override;
  void ReportLeaderboard(std::string_view leaderboardId, int64_t score) override;
};

}  // namespace qm
