// The game's two analytics seams over LogManager: the live state's
// (GameDataServices::analytics) and the runtime services' (RuntimeData's
// analytics). The start-up registers one of each.
#pragma once

#include "app/runtime_data.h"
#include "data/game_data_services.h"

namespace qm {

class LogGameDataAnalytics : public IGameDataAnalytics {
 public:
  void SendEvent(const AnalyticsEvent& event) override;
  void SendEventReward(const RewardData& reward) override;
};

class LogRuntimeAnalytics : public IRuntimeAnalytics {
 public:
  void SendEvent(std::string_view eventKey, int number) override;
};

}  // namespace qm
