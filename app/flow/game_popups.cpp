#include "app/flow/game_popups.h"

#include "popups/progress/progress_popups.h"
#include "popups/progress/progression_popups.h"
#include "popups/progress/town_popups.h"
#include "popups/pvp_offers_settings/offer_popups.h"
#include "popups/pvp_offers_settings/pvp_popups.h"
#include "popups/pvp_offers_settings/settings_popups.h"

namespace qm {

void RegisterPopupComponents(ComponentRegistry& registry) {
  RegisterOfferPopupComponents(registry);
  RegisterProgressComponents(registry);
  RegisterProgressionComponents(registry);
  RegisterTownPopupComponents(registry);
  RegisterPvPPopupComponents(registry);
  RegisterSettingsPopupComponents(registry);
}

void RegisterGamePopups(UIPopupRegistry& registry) {
  // The reward and offer popups first: the battle opens them by name too.
  RegisterOfferPopups(registry);
  RegisterProgressPopups(registry);
  RegisterProgressionPopups(registry);
  RegisterTownPopups(registry);
  // The PvP popups, before the lobby fills the names still missing with stand-ins.
  RegisterPvPPopups(registry);
  // The settings and account popups.
  RegisterSettingsPopups(registry);
}

}  // namespace qm
