/*
 * Wraps the store it is given in a StoreAdapter and forwards purchases, restores and price queries
 * to it. Initialize has to run first: until then a purchase fails, a restore does nothing and a
 * price reads as empty text.
 */
#include "services/iap_manager.h"

#include "services/desktop_store.h"

namespace qm {

void IAPManager::Initialize(std::unique_ptr<IStoreService> store) {
  if (!store) store = std::make_unique<DesktopStore>();
  Iap = std::make_unique<StoreAdapter>(std::move(store));
  Iap->Initialize();
}

void IAPManager::OnProductPurchase(const std::string& productId, std::function<void(eResult)> callback) {
  if (!IsInitialized()) {
    // The current purchase still fails even if this restart succeeds at once; the buyer has to try
    // again.
    if (Iap) Iap->Initialize();
    // Whoever waits on the purchase is let go; nothing was bought.
    if (callback) callback(eResult::Failure);
    return;
  }
  Iap->OnProductPurchase(productId, std::move(callback));
}

void IAPManager::RestorePurchases(std::function<void(const std::string& productId)> callbackRestore) {
  if (Iap) Iap->RestorePurchases(std::move(callbackRestore));
}

std::string IAPManager::GetProductsLocalizedPriceName(const std::string& id) const {
  return Iap ? Iap->GetProductsLocalizedPriceName(id) : std::string();
}

}  // namespace qm
