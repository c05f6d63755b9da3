#include "popups/pvp_offers_settings/offer_popups.h"

#include "engine/assets/component_registry.h"
#include "popups/pvp_offers_settings/ui_free_card_pack_popup.h"
#include "popups/pvp_offers_settings/ui_new_card_popup.h"
#include "popups/pvp_offers_settings/ui_piggy_bank_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_reward_summary_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm {

void RegisterOfferPopups(UIPopupRegistry& registry) {
  registry.Add<UIRewardPopupState>("UIRewardPopupState");
  registry.Add<UIGetRewardSummaryPopupState>("UIGetRewardSummaryPopupState");
  registry.Add<UINewCardPopupState>("UINewCardPopupState");
  registry.Add<UIPiggyBankPopupState>("UIPiggyBankPopupState");
  registry.Add<UIFreeCardPackPopupState>("UIFreeCardPackPopupState");
}

void RegisterOfferPopupComponents(ComponentRegistry& registry) {
  registry.Register<UIRewardSinglePopupView>("UIRewardSinglePopupView");
  registry.Register<UIRewardBoxPopupView>("UIRewardBoxPopupView");
  registry.Register<UIGetRewardSummaryPopupView>("UIGetRewardSummaryPopupView");
  registry.Register<UINewCardPopupView>("UINewCardPopupView");
  registry.Register<UIPiggyBankPopupView>("UIPiggyBankPopupView");
  registry.Register<UIFreeCardPackPopupView>("UIFreeCardPackPopupView");
}

}  // namespace qm
