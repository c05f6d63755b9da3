// What the game asks of the platform store's in-app payment service: the
// products it sells, a start with a listener, purchases, the confirmation
// that a purchase's goods were delivered (until then the store delivers it
// again at every start), and a restore of earlier purchases. Listener calls
// come on the game thread, never inside the call that caused them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/table_enums.h"

namespace qm {

enum class ePurchaseFailureReason { PurchasingUnavailable, ProductUnavailable, UserCancelled, DuplicateTransaction, Unknown };

struct StoreProduct {
  std::string id;  // the in-app row key
  eProductType type = eProductType::Consumable;
  bool availableToPurchase = true;
  std::string localizedPriceString;
  float localizedPrice = 0;
  std::string isoCurrencyCode;
};

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitializeFailed(const std::string& reason) = 0;
  // A purchase completed (also one delivered again or restored).
  virtual void ProcessPurchase(const std::string& productId, const std::string& transactionId) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, ePurchaseFailureReason reason) = 0;
  virtual void OnInitialized() = 0;
};

class IStoreService {
 public:
  virtual ~IStoreService() = default;
  // `storeIds` are the product's ids in the platform stores (may be empty).
  virtual void AddProduct(const std::string& id, eProductType type, const std::vector<std::string>& storeIds) = 0;
  // The listener must outlive the service's use of it.
  virtual void Initialize(IStoreListener* listener) = 0;
  // The products once initialised.
  virtual std::vector<StoreProduct> Products() const = 0;
  virtual void InitiatePurchase(const std::string& productId) = 0;
  // The goods of the transaction are delivered: the store forgets it.
  virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
  // Every transaction of the product the store holds as bought and owned (a
  // one-time product), confirmed or not.
  virtual std::vector<std::string> OwnedTransactions(const std::string& productId) const = 0;
  // Reports the owned purchases through ProcessPurchase, then `done(ok)`.
  virtual void RestoreTransactions(std::function<void(bool ok)> done) = 0;
  // Whether earlier purchases come back only through RestoreTransactions
  // (as on one phone family) rather than by themselves at the start.
  virtual bool NeedsExplicitRestore() const { return false; }
};

}  // namespace qm
