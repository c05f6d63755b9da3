// The event keys that analytics code builds names from, and the text of each
// reward timing that reward events append to their key. Used by LogManager
// and the senders of reward events.
#pragma once

#include <string_view>

#include "data/reward_data.h"

namespace qm {

struct LogEventName {
  static constexpr std::string_view LogEvent_Get_Currency_Gold = "LogEvent_Get_Currency_Gold";
  static constexpr std::string_view LogEvent_Get_Currency_Gem = "LogEvent_Get_Currency_Gem";
  static constexpr std::string_view LogEvent_Get_Card_Legendary = "LogEvent_Get_Card_Legendary";
  static constexpr std::string_view LogEvent_Get_Card_Epic = "LogEvent_Get_Card_Epic";
  static constexpr std::string_view LogEvent_Get_Card_Rare = "LogEvent_Get_Card_Rare";
  static constexpr std::string_view LogEvent_Get_Card_Normal = "LogEvent_Get_Card_Normal";
  static constexpr std::string_view LogEvent_Encounter_AD_RV = "LogEvent_Encounter_AD_RV";

  // The timing's member name for the timings that have their own events;
  // "None" for every other one.
  static std::string_view GetRewardTimingName(eRewardTiming timing);
};

}  // namespace qm
