// The front to the platform's game services and the cloud store: sign-in
// (remembered in the "ServiceLogin" preference), the best-trophy and
// best-crown leaderboards, the arena achievements, their views, and the cloud
// text the cloud save and load use. Every callback comes once; a sign-in or
// synchronisation that gets no answer ends in Failure after a time-out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/game_data_services.h"
#include "foundation/singleton.h"
#include "services/game_service_platform.h"

namespace qm {

namespace GameServiceGlobalID {
inline constexpr std::string_view HighestTrophy = "HighestTrophy";
inline constexpr std::string_view HighestCrown = "HighestCrown";
inline constexpr std::string_view AchieveArena2 = "AchieveArena2";
inline constexpr std::string_view AchieveArena3 = "AchieveArena3";
inline constexpr std::string_view AchieveArena4 = "AchieveArena4";
inline constexpr std::string_view AchieveArena5 = "AchieveArena5";
inline constexpr std::string_view AchieveArena6 = "AchieveArena6";
}  // namespace GameServiceGlobalID

// The adapter: the pending sign-in and sign-out callbacks, answered by the
// services' state changes.
class GameService {
 public:
  std::function<void(bool)> onLogin;
  std::function<void(bool)> onLogout;
  void OnStateChanged(eSignInState state, bool error);
};

class GameServiceManager : public Singleton<GameServiceManager>, public IGameDataLeaderboard, public IGameDataCloud {
 public:
  static constexpr double kAnswerLimitSeconds = 15;

  GameServiceManager();
  ~GameServiceManager() override;
  // Other services (tests); the desktop's are made with the manager.
  void Use(std::unique_ptr<IGameServicePlatform> services, std::unique_ptr<ICloudStore> cloud);
  void Clear() override;

  void LogIn(std::function<void(bool)> callback);
  void LoginToAction(std::function<void(bool)> action);
  void LogOut(std::function<void(bool)> callback);
  bool IsAuthenticated() const;
  void OpenLeaderboard(std::string_view id = {});
  void OpenAchievement();
  // Only while the services are available and the player is signed in.
  void ReportLeaderboard(std::string_view leaderboardId, int64_t score) override;
  void ReportAchievement(std::string_view id, double progress);

  // A synchronisation; the callback (may be null) hears its outcome.
  void InitializeCloud(std::function<void(bool)> callback);
  bool IsInitializeCloud() const;
  void SaveToCloud(std::string_view key, std::string_view json, std::function<void(bool)> callback);
  void Synchronise(std::function<void(bool)> callback);
  bool IsCloudData(std::string_view key) const { return !GetString(key).empty(); }
  std::string GetStringCloud(std::string_view key) override { return GetString(key); }
  std::string GetString(std::string_view key) const;

  GameService& gameService() { return gameService_; }
  IGameServicePlatform& services() { return *services_; }
  ICloudStore& cloud() { return *cloud_; }

 private:
  void Listen();
  // Ends `slot` with false after the limit unless it was answered before.
  void LimitAnswer(std::function<void(bool)> GameService::*slot, uint64_t token);

  GameService gameService_;
  std::unique_ptr<IGameServicePlatform> services_;
  std::unique_ptr<ICloudStore> cloud_;
  uint64_t loginToken_ = 0;
  uint64_t logoutToken_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace qm
