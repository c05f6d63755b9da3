/*
 * Makes three popups reachable by string name, with their view components in one registry and
 * their states in another.
 */
#include "popups/progress/progress_popups.h"

#include "engine/assets/component_registry.h"
#include "popups/progress/ui_card_info_popup.h"
#include "popups/progress/ui_card_level_up_popup.h"
#include "popups/progress/ui_monster_info_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm {

void RegisterProgressComponents(ComponentRegistry& registry) {
  // This one name stands for the whole set: when it is present, none of the five is registered, so
  // a second call changes nothing. The five must therefore be registered together, here.
  if (registry.HasComponent("UIMonsterInfoPopupView")) return;
  registry.Register<UIMonsterInfoPopupView>("UIMonsterInfoPopupView");
  registry.Register<UICardInfoPopupView>("UICardInfoPopupView");
  registry.Register<UICardInfoPopupDescFrame>("UICardInfoPopupDescFrame");
  registry.Register<UICardInfoPopupStatFrame>("UICardInfoPopupStatFrame");
  registry.Register<UICardLevelUpPopupView>("UICardLevelUpPopupView");
}

void RegisterProgressPopups(UIPopupRegistry& registry) {
  registry.AddMissing<UIMonsterInfoPopupState>("UIMonsterInfoPopupState");
  registry.AddMissing<UICardInfoPopupState>("UICardInfoPopupState");
  registry.AddMissing<UICardLevelUpPopupState>("UICardLevelUpPopupState");
}

}  // namespace qm
