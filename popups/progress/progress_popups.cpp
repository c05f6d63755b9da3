#include "popups/progress/progress_popups.h"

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
  registry.AddMissing<UIMonsterInfoPopupState>("UIMonsterInfoPopupState");
  registry.AddMissing<UICardInfoPopupState>("UICardInfoPopupState");
  registry.AddMissing<UICardLevelUpPopupState>("UICardLevelUpPopupState");
  registry.AddMissing<UIArtifactLevelUpPopupState>("UIArtifactLevelUpPopupState");
  registry.AddMissing<UISkinLevelUpPopupState>("UISkinLevelUpPopupState");
  registry.AddMissing<UIArtifactInfoPopupState>("UIArtifactInfoPopupState");
  registry.AddMissing<UIBuffInfoPopupState>("UIBuffInfoPopupState");
  registry.AddMissing<UISkinInfoPopupState>("UISkinInfoPopupState");
}

}  // namespace qm
