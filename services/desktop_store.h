// The desktop's store: it sells the registered products at the price of the
// shop rows that offer them, in the settings' currency. A purchase asks the
// player in a confirm dialog naming the product and its price; confirming
// completes it, closing cancels it. Completed transactions are kept in its
// ledger, "store_ledger.json", pending until the game confirms their goods
// were delivered; pending ones are delivered again at every start, and a
// one-time product bought before answers a purchase with a duplicate. Tests
// script the outcomes (complete, cancel, fail, duplicate, no answer) and a
// failed start.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/store_service.h"

namespace qm {

class DesktopStore : public IStoreService {
 public:
  enum class Outcome { Complete, Cancel, Fail, Duplicate, NoAnswer };
  struct Transaction {
    std::string id;
    std::string product;
    bool confirmed = false;
  };

  // Scripted answers to purchases, in order; with none left the dialog asks.
  std::deque<Outcome> outcomes;
  bool failInitialize = false;
  // The desktop store restores on request, so the options' restore works.
  bool explicitRestore = true;
  std::string ledgerPath;  // set from the data folder when made

  DesktopStore();

  void AddProduct(const std::string& id, eProductType type, const std::vector<std::string>& storeIds) override;
  void Initialize(IStoreListener* listener) override;
  std::vector<StoreProduct> Products() const override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  std::vector<std::string> OwnedTransactions(const std::string& productId) const override;
  void RestoreTransactions(std::function<void(bool ok)> done) override;
  bool NeedsExplicitRestore() const override { return explicitRestore; }

  const std::vector<Transaction>& ledger() const { return ledger_; }
  // The price text of an amount in a currency: "$4.99", "1,200 KRW".
  static std::string PriceText(float price, const std::string& currency);

 private:
  void LoadLedger();
  bool SaveLedger() const;
  void Complete(const std::string& productId);
  void Answer(std::function<void(IStoreListener&)> call);
  bool Owns(const std::string& productId) const;

  std::map<std::string, StoreProduct> products_;
  std::vector<std::string> order_;
  std::vector<Transaction> ledger_;
  IStoreListener* listener_ = nullptr;
  int64_t lastNumber_ = 0;
  bool initialized_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace qm
