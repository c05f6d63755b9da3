/*
 * Copies each game-state event into a pooled record that lives just for the send, and passes
 * rewards straight on to LogManager.
 */
#include "services/log_game_data_analytics.h"

#include "services/log_manager.h"

namespace qm {

void LogGameDataAnalytics::SendEvent(const AnalyticsEvent& event) {
  std::unique_ptr<LogData> record = LogData::Create(event.key);
  record->SetNumber(event.number).SetName(event.name);
  LogManager::SendEvent(record.get());
}

void LogGameDataAnalytics::SendEventReward(const RewardData& reward) { LogManager::SendEventReward(reward); }

}  // namespace qm
