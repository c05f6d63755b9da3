/*
 * Ties the town popups' classes to the strings by which they are looked up. One function fills the
 * component registry, from which templates get their views, and the other fills the popup registry
 * with the states that drive them. Both have to run before a town popup is opened. The strings
 * equal the class names but are separate literals, so renaming a class does not change the name a
 * template or router must use.
 */
#include "popups/progress/town_popups.h"

#include "engine/assets/component_registry.h"
#include "popups/progress/ui_tavrendel_artifact_popup.h"
#include "popups/progress/ui_tavrendel_build_popups.h"
#include "popups/progress/ui_tavrendel_building_popup_frame.h"
#include "popups/progress/ui_tavrendel_building_popups.h"
#include "popups/progress/ui_tavrendel_castle_condition.h"
#include "popups/progress/ui_tavrendel_mine_popups.h"
#include "popups/progress/ui_tavrendel_trophy_shop_popups.h"
#include "popups/progress/ui_tavrendel_upgrade_info_popups.h"
#include "popups/progress/ui_town_video_offers.h"
#include "ui/ui_popup_registry.h"

namespace qm {

void RegisterTownPopupComponents(ComponentRegistry& registry) {
  // This one name answers for the whole list: once it is present, nothing below is registered.
  // Registering it elsewhere beforehand therefore leaves the other nineteen out.
  if (registry.HasComponent("UIHireCarpenterAdPopupView")) return;
  registry.Register<UIHireCarpenterAdPopupView>("UIHireCarpenterAdPopupView");
  registry.Register<UIIdleCurrencyMultiAdChancePopupView>("UIIdleCurrencyMultiAdChancePopupView");
  registry.Register<UITavrendelBuildPopupView>("UITavrendelBuildPopupView");
  registry.Register<UITavrendelBuildingUpgradeEffectPopupView>("UITavrendelBuildingUpgradeEffectPopupView");
  registry.Register<UITavrendelUnlockBuildingView>("UITavrendelUnlockBuildingView");
  registry.Register<UITavrendelBuildingPopupFrame>("UITavrendelBuildingPopupFrame");
  registry.Register<UITavrendelCastlePopupView>("UITavrendelCastlePopupView");
  registry.Register<UITavrendelArtifactPopupView>("UITavrendelArtifactPopupView");
  registry.Register<UITavrendelSkinPopupView>("UITavrendelSkinPopupView");
  registry.Register<UITavrendelGemMinePopupView>("UITavrendelGemMinePopupView");
  registry.Register<UITavrendelTrophyShopPopupView>("UITavrendelTrophyShopPopupView");
  registry.Register<UITavrendelCastleCondition>("UITavrendelCastleCondition");
  // The five upgrade-info views, like the frame and the castle condition above and the three
  // trophy views below, are registered as components without a matching state in
  // RegisterTownPopups.
  registry.Register<UITavrendelCastleUpgradeInfoPopupView>("UITavrendelCastleUpgradeInfoPopupView");
  registry.Register<UITavrendelGemMineUpgradeInfoPopupView>("UITavrendelGemMineUpgradeInfoPopupView");
  registry.Register<UITavrendelSkinUpgradeInfoPopupView>("UITavrendelSkinUpgradeInfoPopupView");
  registry.Register<UITavrendelTrophyShopUpgradeInfoPopupView>("UITavrendelTrophyShopUpgradeInfoPopupView");
  registry.Register<UITavrendelArtifactUpgradeInfoPopupView>("UITavrendelArtifactUpgradeInfoPopupView");
  registry.Register<UITrophyShopTradeConfirmPopupView>("UITrophyShopTradeConfirmPopupView");
  registry.Register<UITavrendelTrophyExchangeEffectPopupView>("UITavrendelTrophyExchangeEffectPopupView");
  registry.Register<UITavrendelTrophyVariancePopupView>("UITavrendelTrophyVariancePopupView");
}

void RegisterTownPopups(UIPopupRegistry& registry) {
  // Unlike the components, states are checked name by name, so a double for one of them still lets
  // the others be added.
  registry.AddMissing<UIHireCarpenterAdPopupState>("UIHireCarpenterAdPopupState");
  registry.AddMissing<UIIdleCurrencyMultiAdChancePopupState>("UIIdleCurrencyMultiAdChancePopupState");
  registry.AddMissing<UITavrendelBuildPopupState>("UITavrendelBuildPopupState");
  registry.AddMissing<UITavrendelBuildingUpgradeEffectPopupState>("UITavrendelBuildingUpgradeEffectPopupState");
  registry.AddMissing<UITavrendelUnlockBuildingState>("UITavrendelUnlockBuildingState");
  registry.AddMissing<UITavrendelCastlePopupState>("UITavrendelCastlePopupState");
  registry.AddMissing<UITavrendelArtifactPopupState>("UITavrendelArtifactPopupState");
  registry.AddMissing<UITavrendelSkinPopupState>("UITavrendelSkinPopupState");
  registry.AddMissing<UITavrendelGemMinePopupState>("UITavrendelGemMinePopupState");
  registry.AddMissing<UITavrendelTrophyShopPopupState>("UITavrendelTrophyShopPopupState");
}

}  // namespace qm
