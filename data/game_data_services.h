// What the live state needs from the platform services and the lobby: the
// analytics events it reports, the cloud store it restores the profile from,
// the leaderboards it reports bests to and the notice icons it renews. The
// platform layer registers its implementations on the engine; without them
// events go nowhere and the cloud is empty. Tests register recorders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/profile_enums.h"

namespace qm {

struct RewardData;

struct AnalyticsEvent {
  std::string key;     // a "LogEvent_" key of the log table
  int number = -1;     // -1 when the event carries none
  std::string name;    // the name parameter, "" when none
};

class IGameDataAnalytics {
 public:
  virtual ~IGameDataAnalytics() = default;
  virtual void SendEvent(const AnalyticsEvent& event) = 0;
  // The events of a granted reward (per-type events and accumulated sums).
  virtual void SendEventReward(const RewardData& reward) {}
};

// The platform's leaderboards ("HighestTrophy", "HighestCrown").
class IGameDataLeaderboard {
 public:
  virtual ~IGameDataLeaderboard() = default;
  virtual void ReportLeaderboard(std::string_view leaderboardId, int64_t score) = 0;
};

// The lobby's notice icons, told when a place's mark may have changed.
class IGameDataNoticeRenewal {
 public:
  virtual ~IGameDataNoticeRenewal() = default;
  virtual void OnRenewalNotice(eNoticeIconType type) = 0;
};

class IGameDataCloud {
 public:
  virtual ~IGameDataCloud() = default;
  // The text stored under the key; "" when there is none.
  virtual std::string GetStringCloud(std::string_view key) = 0;
};

// An engine service (Engine::Service<GameDataServices>()); the pointed-to
// objects belong to whoever set them and must outlive the setting.
struct GameDataServices {
  IGameDataAnalytics* analytics = nullptr;
  IGameDataCloud* cloud = nullptr;
  IGameDataLeaderboard* leaderboard = nullptr;
  IGameDataNoticeRenewal* notice = nullptr;
};

}  // namespace qm
