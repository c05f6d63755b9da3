// Names the build settles: the player-preference keys, the scene names and
// the battle-result number format.
#pragma once

#include <string_view>

namespace qm {

namespace PlayerPrefsName {
inline constexpr std::string_view SERVICE_LOGIN = "ServiceLogin";
inline constexpr std::string_view TERMS = "Terms";
inline constexpr std::string_view CLOUD_SAVE_TIME = "CloudSaveTime";
inline constexpr std::string_view CLOUD_LOAD_TIME = "CloudLoadTime";
inline constexpr std::string_view TABLE_INDEX = "TableIndex";
inline constexpr std::string_view IAP_PURCHASE_COUNT = "IAPPurchaseCount";
inline constexpr std::string_view OPTION_PUSH_OFF = "OptionPushOff";
inline constexpr std::string_view REQUEST_REVIEW = "RequestReview";
inline constexpr std::string_view PROLOGUE = "Prologue";
}  // namespace PlayerPrefsName

namespace GameConf {
inline constexpr std::string_view GlobalSceneName = "GlobalScene";
inline constexpr std::string_view TitleSceneName = "TitleScene";
inline constexpr std::string_view LobbySceneName = "LobbyScene";
inline constexpr std::string_view ArenaSceneName = "ArenaScene";
inline constexpr std::string_view PvPSceneName = "PvPScene";
}  // namespace GameConf

namespace StringFormat {
// Thousands grouped, no decimals: "{0:N0}".
inline constexpr std::string_view Integer = "N0";
}  // namespace StringFormat

}  // namespace qm
