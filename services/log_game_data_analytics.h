// The live state's analytics seam (GameDataServices::analytics) over
// LogManager; the start-up registers it.
#pragma once

#include "data/game_data_services.h"

namespace qm {

class LogGameDataAnalytics : public IGameDataAnalytics {
 public:
  void SendEvent(const AnalyticsEvent& event) override;
  void SendEventReward(const RewardData& reward) override;
};

}  // namespace qm
