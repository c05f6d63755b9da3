/*
 * Enters the PvP popups into the registries handed in, states by name in one and views by name in
 * the other. Beyond the views, the component side also takes the smaller frames used inside the
 * ticket shop and the deck popup, and it calls the card tab's own registration for the parts
 * shared with it. Names are plain strings, so a misspelt one compiles and only shows when
 * something looks it up.
 */
#include "popups/pvp_offers_settings/pvp_popups.h"

#include "engine/assets/component_registry.h"
#include "lobby/cards/card_components.h"
#include "popups/pvp_offers_settings/ui_challenge_pvp_popup.h"
#include "popups/pvp_offers_settings/ui_pvp_deck_popup.h"
#include "popups/pvp_offers_settings/ui_pvp_match_popups.h"
#include "popups/pvp_offers_settings/ui_pvp_season_popups.h"
#include "popups/pvp_offers_settings/ui_pvp_ticket_shop_popup.h"
#include "popups/pvp_offers_settings/ui_pvp_tier_info_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm {

// Each of these eight states has a view of the matching name in the function below, so the two
// lists have to grow together.
void RegisterPvPPopups(UIPopupRegistry& registry) {
  registry.AddMissing<UIChallengePvPPopupState>("UIChallengePvPPopupState");
  registry.AddMissing<UIPvPFindOpponentPopupState>("UIPvPFindOpponentPopupState");
  registry.AddMissing<UIPvPMatchOpponentPopupState>("UIPvPMatchOpponentPopupState");
  registry.AddMissing<UIPvPSeasonResultPopupState>("UIPvPSeasonResultPopupState");
  registry.AddMissing<UIPvPSeasonStartPopupState>("UIPvPSeasonStartPopupState");
  registry.AddMissing<UIPvPTierInfoPopupState>("UIPvPTierInfoPopupState");
  registry.AddMissing<UIPvPTicketShopPopupState>("UIPvPTicketShopPopupState");
  registry.AddMissing<UIPvPDeckPopupState>("UIPvPDeckPopupState");
}

void RegisterPvPPopupComponents(ComponentRegistry& registry) {
  registry.Register<UIChallengePvPPopupView>("UIChallengePvPPopupView");
  registry.Register<UIPvPFindOpponentPopupView>("UIPvPFindOpponentPopupView");
  registry.Register<UIPvPMatchOpponentPopupView>("UIPvPMatchOpponentPopupView");
  registry.Register<UIPvPSeasonResultPopupView>("UIPvPSeasonResultPopupView");
  registry.Register<UIPvPSeasonStartPopupView>("UIPvPSeasonStartPopupView");
  registry.Register<UIPvPTierInfoPopupView>("UIPvPTierInfoPopupView");
  registry.Register<UIPvPTicketShopPopupView>("UIPvPTicketShopPopupView");
  // A frame is a component but not a popup, so it has no state in the list above. The same holds
  // for the three card frames below.
  registry.Register<UIPvPTicketGoodsFrame>("UIPvPTicketGoodsFrame");
  // The deck popup's selector and card rows come from the card tab's family.
  RegisterCardComponents(registry);
  registry.Register<UIPvPDeckPopupView>("UIPvPDeckPopupView");
  registry.Register<UIPvPCardDeckFrame>("UIPvPCardDeckFrame");
  registry.Register<UIPvPCardInvenFrame>("UIPvPCardInvenFrame");
  registry.Register<UIPvPCardChangeFrame>("UIPvPCardChangeFrame");
}

}  // namespace qm
