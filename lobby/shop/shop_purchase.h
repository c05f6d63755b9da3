// The road of a shop purchase between the tap and the grant. A buy action
// pays through the payment step only for an entry still for sale, and on the
// first Success it records the payment in the ledger before it sends the
// section's purchase message. The shop grants a message that carries a
// recorded payment exactly once, and refuses one for an entry no longer for
// sale that no payment preceded. A commit makes every grant of one purchase
// (the gifts, the purchase count, the store's mark) part of a single save,
// and holds the reveals of those grants until that save is written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/table_enums.h"
#include "services/purchase_data.h"
#include "services/purchase_manager.h"

namespace qm {

class EventMessage;
struct ShopData;

// Payments made and not yet granted, per entry. A service of the running engine.
class ShopPurchaseLedger {
 public:
  static ShopPurchaseLedger& Current();
  void Paid(const ShopData* entry) { paid_.push_back(entry); }
  // Takes one recorded payment of the entry; false when there is none.
  bool TakePaid(const ShopData* entry);
  bool IsPaid(const ShopData* entry) const;

 private:
  std::vector<const ShopData*> paid_;
};

// Scope of one purchase's grant: while one is open, saves and reveals asked
// for are held; the outermost one closing saves once, then runs the reveals.
class ShopCommit {
 public:
  ShopCommit();
  ~ShopCommit();
  ShopCommit(const ShopCommit&) = delete;
  ShopCommit& operator=(const ShopCommit&) = delete;

  // Saves now and runs `reveal`, or, inside a commit, at its close.
  static void SaveThenReveal(std::function<void()> reveal);
  // Writes the profile now (a locked tutorial save writes nothing).
  static void Save();
};

// The entry is still one of its section's entries in the running game (a
// daily refill replaces its slots, a profile load every entry).
bool IsShopEntryListed(eShopType section, const ShopData* entry);
// The section's entry of that key in the running game; null when none.
ShopData* FindShopEntry(eShopType section, std::string_view key);

// Whether a purchase message for the entry may be granted: a recorded
// payment is taken; without one, only an entry still for sale passes
// (popups of other screens pay for themselves). A refusal is logged.
bool AcceptShopPurchase(std::string_view message, ShopData* entry);

// A purchase message that a popup selling outside the shop tab has granted
// already: the shop tab, which hears the same message, leaves it.
void MarkShopPurchaseGranted(EventMessage& msg);
bool IsShopPurchaseGranted(const EventMessage& msg);

// One buy: what to pay and what to send once paid.
struct ShopBuyOrder {
  PurchaseData purchase;
  LogRecord record;
  ePurchaseLackType lackType = ePurchaseLackType::GoToShop;
  std::string eventName;
};

// The buy action of every shop frame for an entry of `section`: nothing
// (logged) when the entry is not for sale any more; else the payment, and on
// its first Success the recorded payment and `send` with the entry.
void BuyShopEntry(eShopType section, ShopData& entry, bool forSale, ShopBuyOrder order,
                  std::function<void(ShopData&)> send);

}  // namespace qm
