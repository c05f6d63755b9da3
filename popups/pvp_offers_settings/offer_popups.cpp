/*
 * Enters the reward and offer popups into two tables: states by name in the popup registry, views
 * by name in the component registry. Each class is tied to a string that repeats its name, and the
 * compiler does not check that the two agree, so a renamed class needs its string and whatever
 * looks that string up changed along with it. The two functions share no state, and neither opens
 * a popup.
 */
#include "popups/pvp_offers_settings/offer_popups.h"

#include "engine/assets/component_registry.h"
#include "popups/pvp_offers_settings/ui_ad_reward_chance_popup.h"
#include "popups/pvp_offers_settings/ui_free_card_pack_popup.h"
#include "popups/pvp_offers_settings/ui_new_card_popup.h"
#include "popups/pvp_offers_settings/ui_package_offer_popups.h"
#include "popups/pvp_offers_settings/ui_piggy_bank_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_reward_summary_popup.h"
#include "popups/pvp_offers_settings/ui_simple_shop_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm {

// A new popup needs its state here and its view in the function below; one entry does not bring
// the other.
void RegisterOfferPopups(UIPopupRegistry& registry) {
  registry.AddMissing<UIRewardPopupState>("UIRewardPopupState");
  registry.AddMissing<UIGetRewardSummaryPopupState>("UIGetRewardSummaryPopupState");
  registry.AddMissing<UINewCardPopupState>("UINewCardPopupState");
  registry.AddMissing<UIPiggyBankPopupState>("UIPiggyBankPopupState");
  registry.AddMissing<UIFreeCardPackPopupState>("UIFreeCardPackPopupState");
  registry.AddMissing<UISimpleShopPopupState>("UISimpleShopPopupState");
  registry.AddMissing<UIAdRewardChancePopupState>("UIAdRewardChancePopupState");
  registry.AddMissing<UIPersonalPackagePromoPopupState>("UIPersonalPackagePromoPopupState");
  registry.AddMissing<UIBoostPackagePopupState>("UIBoostPackagePopupState");
}

void RegisterOfferPopupComponents(ComponentRegistry& registry) {
  // UIRewardPopupState has no view of its own name: a single and a box view stand in its place,
  // which makes ten views for nine states.
  registry.Register<UIRewardSinglePopupView>("UIRewardSinglePopupView");
  registry.Register<UIRewardBoxPopupView>("UIRewardBoxPopupView");
  registry.Register<UIGetRewardSummaryPopupView>("UIGetRewardSummaryPopupView");
  registry.Register<UINewCardPopupView>("UINewCardPopupView");
  registry.Register<UIPiggyBankPopupView>("UIPiggyBankPopupView");
  registry.Register<UIFreeCardPackPopupView>("UIFreeCardPackPopupView");
  registry.Register<UISimpleShopPopupView>("UISimpleShopPopupView");
  registry.Register<UIAdRewardChancePopupView>("UIAdRewardChancePopupView");
  registry.Register<UIPersonalPackagePromoPopupView>("UIPersonalPackagePromoPopupView");
  registry.Register<UIBoostPackagePopupView>("UIBoostPackagePopupView");
}

}  // namespace qm
