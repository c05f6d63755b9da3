/*
 * Gives the text that LogManager::SendEventReward appends to a reward key, such as LevelGoal in
 * LogEvent_Get_Currency_Gold_LevelGoal. The result becomes part of a log-event table key, so
 * changing a text here without the table makes LogManager::Log drop the event silently.
 */
#include "services/log_event_name.h"

namespace qm {

// The views point at string literals, so callers may keep them for the whole run.
std::string_view LogEventName::GetRewardTimingName(eRewardTiming timing) {
  switch (timing) {
    case eRewardTiming::LevelGoal: return "LevelGoal";
    case eRewardTiming::BattlePassFree: return "BattlePassFree";
    case eRewardTiming::QuestFree: return "QuestFree";
    case eRewardTiming::QuestAchieve: return "QuestAchieve";
    case eRewardTiming::AchieveTrophy: return "AchieveTrophy";
    case eRewardTiming::WinReward: return "WinReward";
    case eRewardTiming::BattlePassPremium: return "BattlePassPremium";
    case eRewardTiming::ShopArenaPack: return "ShopArenaPack";
    case eRewardTiming::ShopLimitedPack: return "ShopLimitedPack";
    case eRewardTiming::ShopPersonalPack: return "ShopPersonalPack";
    case eRewardTiming::ShopGold: return "ShopGold";
    case eRewardTiming::ShopGem: return "ShopGem";
    case eRewardTiming::PopupAdChance: return "PopupAdChance";
    case eRewardTiming::CardPackGoldBonus: return "CardPackGoldBonus";
    case eRewardTiming::SeasonReward: return "SeasonReward";
    case eRewardTiming::AttendanceReward: return "AttendanceReward";
    case eRewardTiming::GuideQuest: return "GuideQuest";
    case eRewardTiming::FreeCardPack: return "FreeCardPack";
    // Other timings build a key ending in _None, which is sent only if the table has that row.
    default: return "None";
  }
}

}  // namespace qm
