/*
 * Sells registered products out of a ledger file and reports outcomes to one listener through
 * deferred answers. Products are registered first; Initialize then loads the ledger, prices them
 * and queues the start announcement, and purchases are refused until it runs. A completed purchase
 * is saved as a ledger entry before the listener hears of it, and ConfirmPendingPurchase later
 * marks or removes that entry. Start, purchase and restore all work from this one ledger.
 */
#include "services/desktop_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/alert_popup_param.h"
#include "app/localize_manager.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/service_settings.h"
#include "services/service_ui.h"
#include "services/stand_in_file.h"

namespace qm {
namespace {

// One bad entry rejects the whole list. An empty id counts as bad because confirming finds
// transactions by id. A missing "last" passes, since LoadLedger reads it as 0.
bool ValidLedger(const JsonValue& file) {
  if (const JsonValue* last = file.Find("last"); last && !last->IsInteger()) return false;
  const JsonValue* list = file.Find("transactions");
  if (!list || !list->IsArray()) return false;
  for (const JsonValue& t : list->Items()) {
    if (!t.IsObject() || !t["id"].IsString() || t["id"].AsString().empty() || !t["product"].IsString() ||
        !t["confirmed"].IsBool())
      return false;
  }
  return true;
}

const TableShopData* ShopRowOf(const std::string& productId) {
  for (const TableShopData& row : TableData::GetTableShopDictionary())
    if (row.inapp_key == productId) return &row;
  return nullptr;
}

// The price of a product sold by a shop row, or by a skin row priced in real
// money (skins are sold from the skin screens, not the shop); -1 for neither.
float PriceOf(const std::string& productId) {
  // The shop row wins when both tables carry the id. Zero is a valid price, so callers test for >=
  // 0.
  if (const TableShopData* row = ShopRowOf(productId)) return row->price;
  for (const TableSkinData& row : TableData::GetTableSkinDictionary())
    if (row.price_type == ePriceType::Cash && row.inapp_key == productId) return row.price;
  return -1;
}

}  // namespace

DesktopStore::DesktopStore() : ledgerPath(StandInPath("store_ledger.json")) {}

std::string DesktopStore::PriceText(float price, const std::string& currency) {
  const bool whole = currency == "JPY" || currency == "KRW";
  char digits[32];
  std::snprintf(digits, sizeof digits, whole ? "%.0f" : "%.2f", double(price));
  std::string number = digits;
  // Thousands separators on the whole part.
  const size_t point = number.find('.');
  // Works from the right, so an insertion never shifts the places still to come: 1234567 gets a
  // comma at 4, then at 1, giving 1,234,567. With three digits the start is 0 and none is added.
  for (int at = int(point == std::string::npos ? number.size() : point) - 3; at > 0; at -= 3) number.insert(size_t(at), ",");
  if (currency == "USD") return "$" + number;
  if (currency == "EUR") return "€" + number;
  if (currency == "GBP") return "£" + number;
  return number + " " + currency;
}

void DesktopStore::AddProduct(const std::string& id, eProductType type, const std::vector<std::string>&) {
  // Registering an id again updates its type but keeps its first place in the order.
  if (!products_.count(id)) order_.push_back(id);
  StoreProduct& product = products_[id];
  product.id = id;
  product.type = type;
}

void DesktopStore::LoadLedger() {
  ledger_.clear();
  StandInRead read = ReadStandInFile(ledgerPath, ValidLedger);
  lastNumber_ = std::max<int64_t>(0, read.value["last"].AsInt64(0));
  if (const JsonValue* list = read.value.Find("transactions")) {
    for (const JsonValue& t : list->Items())
      ledger_.push_back({std::string(t["id"].AsString()), std::string(t["product"].AsString()), t["confirmed"].AsBool()});
  }
}

bool DesktopStore::SaveLedger() const {
  JsonValue list = JsonValue::MakeArray();
  for (const Transaction& t : ledger_) {
    JsonValue entry = JsonValue::MakeObject();
    entry.Set("id", t.id);
    entry.Set("product", t.product);
    entry.Set("confirmed", t.confirmed);
    list.Push(std::move(entry));
  }
  JsonValue file = JsonValue::MakeObject();
  file.Set("last", lastNumber_);
  file.Set("transactions", std::move(list));
  return WriteStandInFile(ledgerPath, file);
}

void DesktopStore::Answer(std::function<void(IStoreListener&)> call) {
  // The store may be gone when this runs, so the weak pointer is tested before any member is
  // touched. The listener is the one set at that moment, not when the answer was queued.
  AnswerLater(0, [this, life = std::weak_ptr<int>(life_), call = std::move(call)] {
    if (!life.expired() && listener_) call(*listener_);
  });
}

void DesktopStore::Initialize(IStoreListener* listener) {
  listener_ = listener;
  // Leaves before the ledger is read or anything is priced, and without setting initialized_.
  if (failInitialize) {
    Answer([](IStoreListener& l) { l.OnInitializeFailed("PurchasingUnavailable"); });
    return;
  }
  LoadLedger();
  const std::string& currency = ServiceSettings::Get().storeCurrency;
  for (auto& [id, product] : products_) {
    const float price = PriceOf(id);
    // A product in neither table has price -1: it stays listed but unavailable, with price 0 and
    // an empty text.
    product.availableToPurchase = price >= 0;
    product.localizedPrice = std::max(price, 0.f);
    product.isoCurrencyCode = currency;
    product.localizedPriceString = price >= 0 ? PriceText(price, currency) : std::string();
  }
  Answer([this](IStoreListener& l) {
    // Set before the listener is called, so that Products and InitiatePurchase already work inside
    // OnInitialized.
    initialized_ = true;
    l.OnInitialized();
    // What was bought and never confirmed comes again. A copy: answers may confirm meanwhile.
    const std::vector<Transaction> pending = ledger_;
    for (const Transaction& t : pending)
      if (!t.confirmed) l.ProcessPurchase(t.product, t.id);
  });
}

std::vector<StoreProduct> DesktopStore::Products() const {
  std::vector<StoreProduct> list;
  if (!initialized_) return list;
  for (const std::string& id : order_) list.push_back(products_.at(id));
  return list;
}

bool DesktopStore::Owns(const std::string& productId) const { return !OwnedTransactions(productId).empty(); }

std::vector<std::string> DesktopStore::OwnedTransactions(const std::string& productId) const {
  std::vector<std::string> owned;
  auto product = products_.find(productId);
  // Only registered one-time products can be owned. Entries count whether confirmed or not, so one
  // still awaiting delivery already blocks a second purchase, while a pending consumable does not.
  if (product == products_.end() || product->second.type != eProductType::NonConsumable) return owned;
  for (const Transaction& t : ledger_)
    if (t.product == productId) owned.push_back(t.id);
  return owned;
}

void DesktopStore::Complete(const std::string& productId) {
  // With the clock at 5000 and the last number at 6, the id becomes "T5000-7".
  Engine& engine = Engine::Get();
  // The clock and a counter kept with the ledger: ids never repeat, even
  // once confirmed transactions have left the ledger.
  Transaction t{"T" + std::to_string(engine.device().clock.UnixMilliseconds()) + "-" + std::to_string(++lastNumber_),
                productId, false};
  ledger_.push_back(t);
  // Saved before the listener is told, so a crash during delivery leaves an unconfirmed entry for
  // the next start to hand out. When saving fails the entry is taken back and the purchase fails.
  if (!SaveLedger()) {
    ledger_.pop_back();
    Answer([productId](IStoreListener& l) { l.OnPurchaseFailed(productId, ePurchaseFailureReason::Unknown); });
    return;
  }
  Answer([t](IStoreListener& l) { l.ProcessPurchase(t.product, t.id); });
}

void DesktopStore::InitiatePurchase(const std::string& productId) {
  auto fail = [this, productId](ePurchaseFailureReason reason) {
    Answer([productId, reason](IStoreListener& l) { l.OnPurchaseFailed(productId, reason); });
  };
  auto product = products_.find(productId);
  // This check and the ownership check come before the scripted outcomes, so a refused purchase
  // uses none of them up.
  if (!initialized_ || product == products_.end() || !product->second.availableToPurchase) {
    fail(ePurchaseFailureReason::ProductUnavailable);
    return;
  }
  if (Owns(productId)) {
    fail(ePurchaseFailureReason::DuplicateTransaction);
    return;
  }
  if (!outcomes.empty()) {
    const Outcome outcome = outcomes.front();
    outcomes.pop_front();
    switch (outcome) {
      case Outcome::Complete: Complete(productId); return;
      case Outcome::Cancel: fail(ePurchaseFailureReason::UserCancelled); return;
      case Outcome::Fail: fail(ePurchaseFailureReason::Unknown); return;
      case Outcome::Duplicate: fail(ePurchaseFailureReason::DuplicateTransaction); return;
      case Outcome::NoAnswer: return;
    }
  }
  // The player decides in the store's own dialog.
  const TableShopData* row = ShopRowOf(productId);
  const std::string name = row ? LocalizeManager::Localize(row->name_key) : productId;
  // Shared by both dialog callbacks: whichever acts first sets it and the other then does nothing,
  // so one dialog gives one outcome.
  auto confirmed = std::make_shared<bool>(false);
  auto life = std::weak_ptr<int>(life_);
  ServiceUI::Alert(AlertPopupParam::Create()
                       .SetDescription(name + "\n" + product->second.localizedPriceString)
                       .SetButtonType({ePopupButtonType::ConfirmOrCancel})
                       .SetConfirmCallback([this, life, confirmed, productId] {
                         if (life.expired() || *confirmed) return;
                         *confirmed = true;
                         Complete(productId);
                       })
                       .SetCloseCallback([this, life, confirmed, productId] {
                         // The confirm action may run right after the close: decide a frame later.
                         AnswerLater(0, [this, life, confirmed, productId] {
                           if (life.expired() || *confirmed) return;
                           *confirmed = true;
                           if (listener_) listener_->OnPurchaseFailed(productId, ePurchaseFailureReason::UserCancelled);
                         });
                       }));
}

void DesktopStore::ConfirmPendingPurchase(const std::string& transactionId) {
  for (Transaction& t : ledger_) {
    // Skipping confirmed entries makes a repeated confirmation do nothing, without another write.
    if (t.id != transactionId || t.confirmed) continue;
    t.confirmed = true;
    // Consumables are done with; one-time products stay owned.
    const auto product = products_.find(t.product);
    // A product that is not registered has no known type and is dropped like a consumable.
    if (product == products_.end() || product->second.type != eProductType::NonConsumable)
      std::erase_if(ledger_, [&](const Transaction& x) { return x.id == transactionId; });
    SaveLedger();
    // The loop must end here: the erase invalidates t and the range being walked.
    return;
  }
}

void DesktopStore::RestoreTransactions(std::function<void(bool ok)> done) {
  Answer([this, done](IStoreListener& l) {
    // A copy, as the listener may confirm and so change the ledger during the walk. One-time
    // products go out under their original ids, confirmed or not; done hears true after them, even
    // when there were none.
    const std::vector<Transaction> owned = ledger_;
    for (const Transaction& t : owned)
      if (!OwnedTransactions(t.product).empty()) l.ProcessPurchase(t.product, t.id);
    if (done) done(true);
  });
}

}  // namespace qm
