#include "popups/progress/progress_popups.h"

#include <utility>

#include "engine/assets/component_registry.h"
#include "popups/progress/ui_card_info_popup.h"
#include "popups/progress/ui_card_level_up_popup.h"
#include "popups/progress/ui_monster_info_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm {

void RegisterProgressComponents(ComponentRegistry& registry) {
  if (registry.HasComponent("UIMonsterInfoPopupView")) return;
  registry.Register<UIMonsterInfoPopupView>("UIMonsterInfoPopupView");
  registry.Register<UICardInfoPopupView>("UICardInfoPopupView");
  registry.Register<UICardInfoPopupDescFrame>("UICardInfoPopupDescFrame");
  registry.Register<UICardInfoPopupStatFrame>("UICardInfoPopupStatFrame");
  registry.Register<UICardLevelUpPopupView>("UICardLevelUpPopupView");
}

void RegisterProgressPopups(UIPopupRegistry& registry) {
  // A state already registered under a name (a test's double) is kept.
  for (auto [name, type] : {std::pair{"UIMonsterInfoPopupState", UIStateType::Of<UIMonsterInfoPopupState>()},
                            std::pair{"UICardInfoPopupState", UIStateType::Of<UICardInfoPopupState>()},
                            std::pair{"UICardLevelUpPopupState", UIStateType::Of<UICardLevelUpPopupState>()}})
    if (!registry.Find(name)) registry.Add(name, type);
}

}  // namespace qm
