/*
 * Ties the shop's classes to their template names in one pass over the given registry, from the
 * tab's view through its frames to the elements.
 */
#include "lobby/shop/shop_components.h"

#include "engine/assets/component_registry.h"
#include "lobby/shop/shop_frames.h"
#include "lobby/shop/ui_lobby_shop.h"

namespace qm {

void RegisterShopComponents(ComponentRegistry& registry) {
  // The view's name stands for the whole set: when it is known, the rest was registered with it,
  // so a second call changes nothing. This holds only while the view is not registered by itself
  // somewhere else.
  if (registry.HasComponent("UILobbyShopView")) return;
  registry.Register<UILobbyShopView>("UILobbyShopView");
  registry.Register<UIShopMenuFrame>("UIShopMenuFrame");
  registry.Register<UIShopFrame>("UIShopFrame");
  registry.Register<UIShopGemFrame>("UIShopGemFrame");
  registry.Register<UIShopBoxFrame>("UIShopBoxFrame");
  registry.Register<UIShopDailyFrame>("UIShopDailyFrame");
  registry.Register<UIShopPackageFrame>("UIShopPackageFrame");
  registry.Register<UIShopNoAdsPackageFrame>("UIShopNoAdsPackageFrame");
  registry.Register<UIShopPeriodPackageFrame>("UIShopPeriodPackageFrame");
  registry.Register<UIShopPersonalPackageFrame>("UIShopPersonalPackageFrame");
  registry.Register<UIShopBattlePassPackageFrame>("UIShopBattlePassPackageFrame");
  registry.Register<UIShopArenaPackageFrame>("UIShopArenaPackageFrame");
  registry.Register<UIShopGrowthBoosterPackageFrame>("UIShopGrowthBoosterPackageFrame");
  registry.Register<UIShopElementCard>("UIShopElementCard");
  registry.Register<UIShopElementDaily>("UIShopElementDaily");
  registry.Register<UIShopElementBattlePass>("UIShopElementBattlePass");
  registry.Register<UIShopElementPackage>("UIShopElementPackage");
}

}  // namespace qm
