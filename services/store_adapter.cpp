/*
 * Sells the in-app products through the platform store and sees that each paid transaction is
 * granted and then confirmed. Initialize registers the products and starts the store, whose
 * answers arrive through the listener methods. ProcessPurchase gives a purchase to the waiting
 * buyer or grants it as a restore, and marks it in the user data's granted list. ConfirmAfterSave
 * tells the store only once that data is saved, so a purchase cut short is delivered again and the
 * list decides whether goods are still due.
 */
#include <utility>
#include <algorithm>

#include "data/data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/iap.h"
#include "foundation/event_name.h"
#include "services/service_ui.h"

namespace qm {
namespace {

bool IsApplePlatform() { return Engine::Get().device().platform == RuntimePlatform::IPhonePlayer; }

// True where earlier purchases come back only on request; elsewhere the store delivers them by
// itself.
bool NeedsRestore(const IStoreService& store) { return IsApplePlatform() || store.NeedsExplicitRestore(); }

bool IsGranted(const std::string& transactionId) {
  const std::vector<std::string>& granted = Data::User().grantedTransactionList;
  return std::find(granted.begin(), granted.end(), transactionId) != granted.end();
}

void MarkGranted(const std::string& transactionId) {
  if (!IsGranted(transactionId)) Data::User().grantedTransactionList.push_back(transactionId);
}

// A package's gifts come one reward popup after another: the purchase waits
// until no reward popup has been open for this many checks in a row.
constexpr int kQuietChecks = 2;
// With two checks needed, the popups must be seen closed twice, 0.25 seconds apart.
constexpr double kQuietCheckSeconds = 0.25;

}  // namespace

StoreAdapter::StoreAdapter(std::unique_ptr<IStoreService> store) : store_(std::move(store)) {}

void StoreAdapter::Initialize() {
  // A failed start clears initializing_, so a later call may try again; a running or finished one
  // is left alone.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  // Rows without a store id are not sold.
  for (const TableInAppData& row : TableData::GetTableInAppDictionary()) {
    if (row.google_id.empty()) continue;
    // Products are registered before the store starts. The row key is the id used everywhere else
    // in this class.
    store_->AddProduct(row.Key, row.product_type, {row.apple_id, row.google_id});
  }
  store_->Initialize(this);
}

void StoreAdapter::OnInitialized() {
  initializing_ = false;
  initialized_ = true;
  if (stateInitRestore == IAPInitRestoreState::Ready && NeedsRestore(*store_)) {
    restoreIdList.clear();
    // While this is set, ProcessPurchase notes each delivered product in restoreIdList for
    // RestorePurchases to report later.
    isRestore = true;
    stateInitRestore = IAPInitRestoreState::Ing;
    // The store may answer after the adapter is gone; the weak `life` pointer guards `this`, as in
    // the delayed routines below.
    store_->RestoreTransactions([this, life = std::weak_ptr<int>(life_)](bool ok) {
      if (life.expired()) return;
      stateInitRestore = ok ? IAPInitRestoreState::Complete : IAPInitRestoreState::Failed;
      isRestore = false;
    });
  }
}

void StoreAdapter::OnInitializeFailed(const std::string& reason) {
  initializing_ = false;
  Log::Warning("Store did not start: " + reason);
}

void StoreAdapter::OnProductPurchase(const std::string& productId, std::function<void(eResult)> callback) {
  const std::vector<StoreProduct> products = store_->Products();
  auto product = std::find_if(products.begin(), products.end(), [&](const StoreProduct& p) { return p.id == productId; });
  if (product == products.end() || !product->availableToPurchase) {
    Log::Warning("Store purchase of " + productId + " refused: the store does not sell it");
    if (callback) callback(eResult::Failure);
    return;
  }
  // A new purchase replaces a pending one, which then hears it failed.
  if (auto replaced = std::exchange(callbackPurchase, nullptr)) replaced(eResult::Failure);
  // Callback and product id are stored before the store is asked, since ProcessPurchase matches
  // the delivery against both.
  callbackPurchase = std::move(callback);
  pendingProduct_ = productId;
  ServiceUI::ShowLoading(kPurchaseOverlaySeconds);
  store_->InitiatePurchase(productId);
}

void StoreAdapter::ProcessPurchase(const std::string& productId, const std::string& transactionId) {
  if (!TableData::GetTableInAppData(productId)) {
    // No table row means there is nothing to grant; confirming stops the store from delivering it
    // at every start.
    store_->ConfirmPendingPurchase(transactionId);
    return;
  }
  if (IsGranted(transactionId)) {
    // Delivered again after its goods were saved: only the confirmation was lost.
    if (isRestore) restoreIdList.push_back(productId);
    store_->ConfirmPendingPurchase(transactionId);
    return;
  }
  // The purchase the player is waiting for goes to its buyer, also while a restore runs.
  if (callbackPurchase && pendingProduct_ == productId) {
    ServiceUI::HideLoading();
    // Marked before the callback runs, so a second delivery of this transaction cannot grant the
    // goods twice.
    MarkGranted(transactionId);
    // Emptied before it is called, so a callback that starts another purchase does not get its own
    // Failure as a replaced one.
    std::function<void(eResult)> callback = std::exchange(callbackPurchase, nullptr);
    pendingProduct_.clear();
    callback(eResult::Success);
    ConfirmAfterSave(transactionId);
    return;
  }
  // Nobody waits for it (restored, or delivered again at a start): the goods come as a restore.
  if (isRestore) restoreIdList.push_back(productId);
  GrantAsRestore(productId, transactionId);
}

void StoreAdapter::GrantAsRestore(const std::string& productId, const std::string& transactionId) {
  if (IsGranted(transactionId)) {
    store_->ConfirmPendingPurchase(transactionId);
    return;
  }
  Log::Info("Store: granting " + productId + " of transaction " + transactionId);
  Data::Game().OnRestoreProduct(productId);
  MarkGranted(transactionId);
  ServiceUI::Send("OnRestore");
  ConfirmAfterSave(transactionId);
}

void StoreAdapter::OnPurchaseFailed(const std::string& productId, ePurchaseFailureReason reason) {
  if (reason == ePurchaseFailureReason::DuplicateTransaction) {
    // Owned already: grant only the bought transactions this profile never got.
    bool granted = false;
    // One product can have several owned transactions. With A granted and B not, only B is granted
    // and marked, and the save below runs once.
    for (const std::string& transaction : store_->OwnedTransactions(productId)) {
      if (IsGranted(transaction)) continue;
      Log::Info("Store: restoring " + productId + " of transaction " + transaction);
      Data::Game().OnRestoreProduct(productId);
      MarkGranted(transaction);
      granted = true;
    }
    if (granted) Data::SaveData(0);
    ServiceUI::Send("OnRestore");
    ServiceUI::ToastKey("Localize_Toast_28");
  }
  ServiceUI::HideLoading();
  // A failure of another product leaves the waiting buyer alone. For the awaited product the
  // callback hears Failure even after a duplicate was granted above, as those goods came through
  // OnRestoreProduct.
  if (productId == pendingProduct_ || pendingProduct_.empty()) {
    pendingProduct_.clear();
    if (auto callback = std::exchange(callbackPurchase, nullptr)) callback(eResult::Failure);
  }
}

// Waits for the gifts to settle, then checks repeatedly until the popups stay closed, saves and
// confirms. If the checks find closed, open, closed, closed, the count goes 1, 0, 1, 2 and the
// save happens at the fourth. If the game ends earlier, the store still holds the transaction and
// delivers it at the next start.
void StoreAdapter::ConfirmAfterSave(const std::string& transactionId) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.tag = "StoreConfirm";
  Routine routine;
  // Shared so that the count lasts from one run of the step to the next.
  auto quiet = std::make_shared<int>(0);
  routine.WaitSeconds(kGrantSettleSeconds).Then([this, life = std::weak_ptr<int>(life_), transactionId, quiet] {
    if (life.expired()) return Wait::Done();
    // Confirmed only after the save that holds every gift of the purchase.
    if (ServiceUI::AskYes(EventName::IsRewardGrantPending)) {
      *quiet = 0;
      return Wait::Seconds(kQuietCheckSeconds).Again();
    }
    if (++*quiet < kQuietChecks) return Wait::Seconds(kQuietCheckSeconds).Again();
    GameData& game = Data::Game();
    // A locked save writes nothing, so the goods would not be on disk yet.
    if (game.IsLockSaveData || !game.SaveData()) return Wait::Seconds(kGrantSettleSeconds).Again();
    store_->ConfirmPendingPurchase(transactionId);
    return Wait::Done();
  });
  Engine::Get().tasks().Start(std::move(routine), options);
}

// Reports the outcome of the restore made at the store's start and does not ask the store again.
// Before the store is up it only starts it, and `callbackRestore` is not called.
void StoreAdapter::RestorePurchases(std::function<void(const std::string& productId)> callbackRestore) {
  if (!initialized_) {
    Initialize();
    return;
  }
  if (!NeedsRestore(*store_)) return;
  ServiceUI::ShowLoading(12);
  Routine routine;
  routine.WaitSeconds(0.5).Do([this, life = std::weak_ptr<int>(life_), callbackRestore] {
    if (life.expired()) return;
    // A restore that failed or is still running gets this toast too, not just one that never
    // began.
    if (stateInitRestore != IAPInitRestoreState::Complete) {
      ServiceUI::ToastKey("Localize_Toast_29");
    } else {
      // These ids are a report: ProcessPurchase already dealt with the goods on delivery. The list
      // is not cleared, so a second call reports the same ids.
      if (callbackRestore)
        for (const std::string& id : restoreIdList) callbackRestore(id);
      ServiceUI::ToastKey("Localize_Toast_28");
    }
    ServiceUI::HideLoading();
  });
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.tag = "StoreRestore";
  Engine::Get().tasks().Start(std::move(routine), options);
}

// Returns an empty string before the store is up or for an id it does not list, so callers need a
// text of their own for that case.
std::string StoreAdapter::GetProductsLocalizedPriceName(const std::string& id) const {
  if (!initialized_) return {};
  for (const StoreProduct& product : store_->Products())
    if (product.id == id) return product.localizedPriceString;
  return {};
}

}  // namespace qm
