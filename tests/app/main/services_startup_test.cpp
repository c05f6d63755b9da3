// What the start-up binds between the platform services and the game.
#include "app/main/services_startup.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/platform_services.h"
#include "data/game_data_services.h"
#include "engine/core/engine.h"
#include "services/iap_manager.h"
#include "services/log_game_data_analytics.h"
#include "services/log_manager.h"
#include "services/service_bindings.h"
#include "ui/widgets/store_price.h"

namespace qm::testing {
namespace {

// The tests install the services into a fresh engine, then ask the game's static entry points what
// they are bound to. The first puts a store with one fixed price into the IAPManager and reads it
// back through StorePrice; the second compares the addresses held by the fronts with those of the
// engine's services. The IAPManager and the LogManager are reached without an engine, so what a
// test leaves in them could outlast it.
class PricedStore : public IIAP {
 public:
  void Initialize() override {}
  bool IsInitialized() const override { return true; }
  void OnProductPurchase(const std::string&, std::function<void(eResult)> callback) override { callback(eResult::Failure); }
  void RestorePurchases(std::function<void(const std::string&)>) override {}
  std::string GetProductsLocalizedPriceName(const std::string& id) const override {
    return id == "InApp_Gems" ? "US$ 0.99" : std::string();
  }
};

TEST(ServicesStartup, PriceTagsReadTheStoresLocalisedPrices) {
  Engine engine;
  InstallServices(engine);
  EXPECT_EQ(StorePrice::GetProductsLocalizedPriceName("InApp_Gems"), "") << "no store yet: the tag's own price";
  // The store arrives after InstallServices, so the next check passes only if the price is looked
  // up at each call and not fixed at start-up.
  IAPManager::Instance().Iap = std::make_unique<PricedStore>();
  EXPECT_EQ(StorePrice::GetProductsLocalizedPriceName("InApp_Gems"), "US$ 0.99");
  EXPECT_EQ(StorePrice::GetProductsLocalizedPriceName("InApp_Unknown"), "");
  IAPManager::Instance().Iap.reset();
}

// A seam left unbound is silent in play (no cloud copy found, no best score
// sent), so each is checked against the stand-in it must reach.
TEST(ServicesStartup, EveryFrontAndGameDataSeamReachesItsStandIn) {
  Engine engine;
  InstallServices(engine);
  EXPECT_EQ(&PlatformServices::Backend(), &engine.Service<BackendLink>());
  EXPECT_EQ(&PlatformServices::Services(), &engine.Service<ServicesPlatform>());
  const LogFronts& fronts = LogManager::Fronts();
  EXPECT_EQ(fronts.backend, &engine.Service<BackendLink>());
  EXPECT_EQ(fronts.social, &engine.Service<SocialLink>());
  EXPECT_EQ(fronts.attribution, &engine.Service<AttributionLink>());
  const GameDataServices& seams = engine.Service<GameDataServices>();
  EXPECT_EQ(seams.analytics, &engine.Service<LogGameDataAnalytics>());
  EXPECT_EQ(seams.cloud, &engine.Service<GameServiceLink>());
  EXPECT_EQ(seams.leaderboard, &engine.Service<GameServiceLink>());
  // The fronts hold plain pointers to this engine's services, so they are cleared while the engine
  // is still alive.
  LogManager::SetFronts({});
}

}  // namespace
}  // namespace qm::testing
