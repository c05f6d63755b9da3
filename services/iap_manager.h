// The front the game calls for store products: purchases (the payment step's
// Cash price is the only buyer), the price texts the shop shows, and the
// restore the options ask for. Created on first use, kept for the whole run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/singleton.h"
#include "services/iap.h"

namespace qm {

class IAPManager : public MonoSingletonWithCreateDontDestory<IAPManager> {
 public:
  std::unique_ptr<IIAP> Iap;

  // Creates the adapter over `store`; without one, over the desktop store.
  void Initialize(std::unique_ptr<IStoreService> store = nullptr);
  bool IsInitialized() const { return Iap && Iap->IsInitialized(); }
  // Before the store is ready it starts it again and reports Failure.
  void OnProductPurchase(const std::string& productId, std::function<void(eResult)> callback);
  void RestorePurchases(std::function<void(const std::string& productId)> callbackRestore);
  // "" when the store is not ready or does not sell the product.
  std::string GetProductsLocalizedPriceName(const std::string& id) const;
};

}  // namespace qm
