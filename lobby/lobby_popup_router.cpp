/*
 * Turns an opening message into the name of a popup state by three steps in a fixed order: the
 * message must stand in the list, then the exceptions are asked, then the naming rule is applied.
 * A new popup therefore starts with an entry in the list; one in the exceptions alone is never
 * reached. Both tables are built on first use and kept, and their views point at string literals,
 * so nothing needs freeing.
 */
#include "lobby/lobby_popup_router.h"

#include <algorithm>
#include <map>

namespace qm {

const std::vector<std::string_view>& LobbyRouterMessages() {
  static const std::vector<std::string_view> messages = {
      "OpenAlertPopup",
      "OpenBattleFindInvaderPopup",
      "OpenArenaInfoPopup", "OpenArenaListPopup", "OpenArtifactLevelupPopup", "OpenAttendanceRewardPopup",
      "OpenBattlePassInfoPopup", "OpenBattlePassPopup", "OpenCardInfoPopup", "OpenCardLevelupPopup",
      "OpenGuideQuestPopup", "OpenHireCarpenterAdPopup", "OpenIdleCurrencyMultiAdsChancePopup",
      "OpenTavrendelArtifactPopup", "OpenTavrendelBuildPopup", "OpenTavrendelBuildingUpgradeEffectPopup",
      "OpenTavrendelCastlePopup", "OpenTavrendelGemMinePopup", "OpenTavrendelSkinPopup",
      "OpenTavrendelTrophyShopPopup", "OpenLevelQuestPopup", "OpenMonsterInfoPopup", "OpenPvPBattlePassInfoPopup",
      "OpenPvPBattlePassPopup", "OpenPvPListPopup", "OpenQuestPopup", "OpenSeasonResultPopup",
      "OpenSkinLevelUpPopup", "OpenUserLevelUpPpoup",
      "OpenAdRewardChancePopup", "OpenBoostPackagePopup", "OpenChallengePvPPopup", "OpenCloudDataPopup",
      "OpenContentsInfoPopup", "OpenCreditPopup", "OpenFreeCardPackPopup", "OpenLocalizePopup", "OpenNewCardPopup",
      "OpenNickNamePopup", "OpenOptionPopup", "OpenPersonalPackagePromotionPopup", "OpenPiggyBankPopup",
      "OpenPvPDeckPopup", "OpenPvPFindOpponentPopup", "OpenPvPMatchOpponentPopup", "OpenPvPSeasonResultPopup",
      "OpenPvPSeasonStartPopup", "OpenPvPTicketShopPopup", "OpenPvPTierInfoPopup", "OpenReviewPopup",
      "OpenRewardPopup", "OpenRewardSummaryPopup", "OpenSimpleShopPopup", "OpenUserInfoPopup",
  };
  return messages;
}

std::string LobbyPopupStateName(std::string_view msg) {
  static const std::map<std::string_view, std::string_view> exceptions = {
      {"OpenArtifactLevelupPopup", "UIArtifactLevelUpPopupState"},
      {"OpenCardLevelupPopup", "UICardLevelUpPopupState"},
      {"OpenBattleFindInvaderPopup", "UIBattleFindInvaderState"},
      {"OpenIdleCurrencyMultiAdsChancePopup", "UIIdleCurrencyMultiAdChancePopupState"},
      {"OpenLocalizePopup", "UILanguagePopupState"},
      {"OpenPersonalPackagePromotionPopup", "UIPersonalPackagePromoPopupState"},
      {"OpenRewardSummaryPopup", "UIGetRewardSummaryPopupState"},
      {"OpenUserLevelUpPpoup", "UIUserLevelUpPopupState"},
  };
  const auto& messages = LobbyRouterMessages();
  // The lobby tries any message that begins with Open, so unlisted ones do arrive here; the empty
  // name tells the caller to open nothing.
  if (std::find(messages.begin(), messages.end(), msg) == messages.end()) return {};
  // The exceptions come before the rule, which would miss a renamed state: OpenLocalizePopup would
  // become UILocalizePopupState instead of UILanguagePopupState.
  if (auto it = exceptions.find(msg); it != exceptions.end()) return std::string(it->second);
  constexpr std::string_view open = "Open", popup = "Popup";
  // OpenQuestPopup has 14 characters; taking off 4 in front and 5 behind leaves the 5 of Quest,
  // which gives UIQuestPopupState.
  std::string_view middle = msg.substr(open.size(), msg.size() - open.size() - popup.size());
  return "UI" + std::string(middle) + "PopupState";
}

}  // namespace qm
