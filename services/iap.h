// The store adapter IAPManager drives, and its one implementation over the
// platform store: it registers the in-app rows that have a store id, starts
// purchases behind the loading overlay, grants a completed one through the
// buyer's callback (or as a restore when nobody waits for it), and confirms
// the transaction to the store only once the profile holding the goods has
// been saved. So a purchase cut short by a crash is delivered again at the
// next start and granted exactly once. A store that needs it is asked at the
// start to restore earlier purchases, which the options' restore then lists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/backend_service.h"
#include "services/store_service.h"

namespace qm {

enum class IAPInitRestoreState { Ready = 0, Ing = 1, Complete = 2, Failed = 3 };

class IIAP {
 public:
  virtual ~IIAP() = default;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // Success when the purchase completed, Failure when it was refused,
  // cancelled or failed.
  virtual void OnProductPurchase(const std::string& productId, std::function<void(eResult)> callback) = 0;
  virtual void RestorePurchases(std::function<void(const std::string& productId)> callbackRestore) = 0;
  virtual std::string GetProductsLocalizedPriceName(const std::string& id) const = 0;
};

class StoreAdapter : public IIAP, public IStoreListener {
 public:
  static constexpr float kPurchaseOverlaySeconds = 60;
  static constexpr double kGrantSettleSeconds = 1;  // the grant's popups commit within it

  explicit StoreAdapter(std::unique_ptr<IStoreService> store);

  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void OnProductPurchase(const std::string& productId, std::function<void(eResult)> callback) override;
  void RestorePurchases(std::function<void(const std::string& productId)> callbackRestore) override;
  std::string GetProductsLocalizedPriceName(const std::string& id) const override;

  void OnInitializeFailed(const std::string& reason) override;
  void ProcessPurchase(const std::string& productId, const std::string& transactionId) override;
  void OnPurchaseFailed(const std::string& productId, ePurchaseFailureReason reason) override;
  void OnInitialized() override;

  IStoreService& store() { return *store_; }
  IAPInitRestoreState stateInitRestore = IAPInitRestoreState::Ready;
  bool isRestore = false;
  std::vector<std::string> restoreIdList;

 private:
  // Marks the transaction granted in the profile, saves, then confirms it.
  void ConfirmAfterSave(const std::string& transactionId);
  void GrantAsRestore(const std::string& productId, const std::string& transactionId);

  std::unique_ptr<IStoreService> store_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::function<void(eResult)> callbackPurchase;
  std::string pendingProduct_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace qm
