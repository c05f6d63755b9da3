/*
 * Turns the game's analytics calls into LogData records, which stay owned here and are lent to
 * LogManager as raw pointers for the length of the call; rewards are handed on as they are.
 */
#include "services/analytics_adapters.h"

#include "services/log_manager.h"

namespace qm {

void LogGameDataAnalytics::SendEvent(const AnalyticsEvent& event) {
  std::unique_ptr<LogData> record = LogData::Create(event.key);
  record->SetNumber(event.number).SetName(event.name);
  LogManager::SendEvent(record.get());
}

void LogGameDataAnalytics::SendEventReward(const RewardData& reward) { LogManager::SendEventReward(reward); }

void LogRuntimeAnalytics::SendEvent(std::string_view eventKey, int number) {
  std::unique_ptr<LogData> record = LogData::Create(eventKey);
  record->SetNumber(number);
  LogManager::SendEvent(record.get());
}

}  // namespace qm
