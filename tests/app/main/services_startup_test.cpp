// What the start-up binds between the platform services and the game.
#include "app/main/services_startup.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "services/iap_manager.h"
#include "ui/widgets/store_price.h"

namespace qm::testing {
namespace {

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
  IAPManager::Instance().Iap = std::make_unique<PricedStore>();
  EXPECT_EQ(StorePrice::GetProductsLocalizedPriceName("InApp_Gems"), "US$ 0.99");
  EXPECT_EQ(StorePrice::GetProductsLocalizedPriceName("InApp_Unknown"), "");
  IAPManager::Instance().Iap.reset();
}

}  // namespace
}  // namespace qm::testing
