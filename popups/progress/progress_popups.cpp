#include "popups/progress/progress_popups.h"

#include <utility>

#include "engine/assets/component_registry.h"
#include "popups/progress/ui_artifact_info_popup.h"
#include "popups/progress/ui_artifact_list_cells.h"
#include "popups/progress/ui_buff_info_popup.h"
#include "popups/progress/ui_card_info_popup.h"
#include "popups/progress/ui_card_level_up_popup.h"
#include "popups/progress/ui_item_level_up_popup.h"
#include "popups/progress/ui_monster_info_popup.h"
#include "popups/progress/ui_skin_info_popup.h"
#include "popups/progress/ui_skin_list_cells.h"
#include "ui/ui_popup_registry.h"

namespace qm {

void RegisterProgressComponents(ComponentRegistry& registry) {
  if (registry.HasComponent("UIMonsterInfoPopupView")) return;
  registry.Register<UIMonsterInfoPopupView>("UIMonsterInfoPopupView");
  registry.Register<UICardInfoPopupView>("UICardInfoPopupView");
  registry.Register<UICardInfoPopupDescFrame>("UICardInfoPopupDescFrame");
  registry.Register<UICardInfoPopupStatFrame>("UICardInfoPopupStatFrame");
  registry.Register<UICardLevelUpPopupView>("UICardLevelUpPopupView");
  registry.Register<UIArtifactLevelUpPopupView>("UIArtifactLevelUpPopupView");
  registry.Register<UISkinLevelUpPopupView>("UISkinLevelUpPopupView");
  registry.Register<UIArtifactInfoPopupView>("UIArtifactInfoPopupView");
  registry.Register<UIBuffInfoPopupView>("UIBuffInfoPopupView");
  registry.Register<UIArtifactInvenFrame>("UIArtifactInvenFrame");
  registry.Register<UIArtifactLevelFrame>("UIArtifactLevelFrame");
  registry.Register<UIArtifactMiddleFrame>("UIArtifactMiddleFrame");
  registry.Register<UISkinInfoPopupView>("UISkinInfoPopupView");
  registry.Register<UISkinCardElem>("UISkinCardElem");
  registry.Register<UISkinInvenFrame>("UISkinInvenFrame");
  registry.Register<UISkinMiddleFrame>("UISkinMiddleFrame");
}

void RegisterProgressPopups(UIPopupRegistry& registry) {
  // A state already registered under a name (a test's double) is kept.
  for (auto [name, type] : {std::pair{"UIMonsterInfoPopupState", UIStateType::Of<UIMonsterInfoPopupState>()},
                            std::pair{"UICardInfoPopupState", UIStateType::Of<UICardInfoPopupState>()},
                            std::pair{"UICardLevelUpPopupState", UIStateType::Of<UICardLevelUpPopupState>()},
                            std::pair{"UIArtifactLevelUpPopupState", UIStateType::Of<UIArtifactLevelUpPopupState>()},
                            std::pair{"UISkinLevelUpPopupState", UIStateType::Of<UISkinLevelUpPopupState>()},
                            std::pair{"UIArtifactInfoPopupState", UIStateType::Of<UIArtifactInfoPopupState>()},
                            std::pair{"UIBuffInfoPopupState", UIStateType::Of<UIBuffInfoPopupState>()},
                            std::pair{"UISkinInfoPopupState", UIStateType::Of<UISkinInfoPopupState>()}})
    if (!registry.Find(name)) registry.Add(name, type);
}

}  // namespace qm
