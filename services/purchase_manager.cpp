/*
 * Takes payments by price type and answers through a callback. Gold and gem prices given as a
 * PurchaseData pass a confirmation alert first, then join the direct route, where the switch picks
 * a currency, a rewarded video or a store product. The currencies share PayCurrency, which is
 * driven by a table row: it deducts, refreshes the display, reports Success, saves and then sends
 * the spending event. The callback runs before the save, so goods granted inside it are saved
 * together with the deduction.
 */
#include "services/purchase_manager.h"

#include <cmath>

#include "app/localize_manager.h"
#include "data/data.h"
#include "engine/core/log.h"
#include "services/ads_manager.h"
#include "services/iap_manager.h"
#include "services/log_manager.h"
#include "services/service_ui.h"

namespace qm {
namespace {

// The member pointers to a balance and its deduction let one routine serve every currency; the
// remaining fields are the log record, texts and shop section that differ between them.
struct CurrencyRow {
  int UserData::*balance;
  void (UserData::*sub)(int);
  ePriceType priceType;
  const char* defaultRecord;  // "" when the payment has no default record
  const char* lackToast;
  const char* lackAlert;
  const char* shopSection;
};

// Callers may pass an empty callback; calling an empty std::function directly would throw.
void Report(const ResultCallback& callback, eResult result) {
  if (callback) callback(result);
}

// Where a shortfall alert's confirmation leads.
void GoToShop(ePurchaseLackType lackType, std::string_view section) {
  if (lackType == ePurchaseLackType::SimpleShop) {
    ServiceUI::Send("OpenSimpleShopPopup");
    return;
  }
  // The order counts: popups are cleared first, then the shop tab is opened, then the section
  // inside it is requested.
  ServiceUI::Send("ClearPopup");
  ServiceUI::Send("OnShopTab");
  ServiceUI::Send(section);
}

// The section is taken by value because the confirm action runs after this call has returned.
// Cancelling leads nowhere and reports nothing, since the payment's result does not depend on this
// alert.
void LackAlert(std::string_view textKey, ePurchaseLackType lackType, std::string section) {
  ServiceUI::Alert(AlertPopupParam::Create()
                       .SetDescription(LocalizeManager::Localize(textKey))
                       .SetButtonType({ePopupButtonType::ConfirmOrCancel})
                       .SetConfirmCallback([lackType, section] { GoToShop(lackType, section); }));
}

// A record from the caller wins over the default. With neither, as for skin scrolls paid without a
// record, no spending event is sent.
void SendSpend(LogRecord logData, const char* defaultKey, ePriceType type, float price) {
  if (!logData && defaultKey[0] != '\0') logData = LogData::Create(defaultKey);
  if (logData) LogManager::SendEventPurchaseGoods(logData.get(), type, price);
}

// Lets a move-only record ride in a copyable action.
std::shared_ptr<LogRecord> Share(LogRecord record) { return std::make_shared<LogRecord>(std::move(record)); }

}  // namespace

// isfinite also rejects NaN and infinity, which could not be converted to an int amount; a price
// of 0 is accepted.
bool PurchaseManager::IsValidPrice(float price) { return std::isfinite(price) && price >= 0; }

int PurchaseManager::GemPriceForMissingGold(float price, int gold) {
  const int missing = int(std::trunc(price - float(gold)));
  const int gems = int(std::trunc(float(missing) * kGemPerMissingGold));
  return std::max(gems, 1);
}

void PurchaseManager::OnPurchase(const PurchaseData& purchaseData, ResultCallback resultCallback, LogRecord logData,
                                 ePurchaseLackType lackType) {
  if (purchaseData.priceType != ePriceType::Gold && purchaseData.priceType != ePriceType::Gem) {
    OnPurchase(purchaseData.priceType, purchaseData.price, purchaseData.inappKey, std::move(resultCallback),
               std::move(logData), lackType);
    return;
  }
  std::string text = LocalizeManager::Localize("Localize_Toast_16");
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, purchaseData.name);
  // The confirm action must be copyable to fit a std::function, so the move-only record is shared
  // and the action copies what it needs out of it. Each run hands over a fresh copy and leaves the
  // shared record intact.
  auto record = Share(std::move(logData));
  ServiceUI::Alert(AlertPopupParam::Create().SetDescription(std::move(text)).SetConfirmCallback(
      [purchaseData, resultCallback, record, lackType] {
        PurchaseManager::Instance().OnPurchase(purchaseData.priceType, purchaseData.price, purchaseData.inappKey,
                                               resultCallback, record->get() ? LogData::Create(**record) : nullptr,
                                               lackType);
      }));
}

void PurchaseManager::OnPurchase(ePriceType priceType, float price, const std::string& inappKey,
                                 ResultCallback resultCallback, LogRecord logData, ePurchaseLackType lackType) {
  switch (priceType) {
    case ePriceType::Gold: OnGoldPurchase(price, std::move(resultCallback), std::move(logData), lackType); return;
    case ePriceType::Gem: OnGemPurchase(price, std::move(resultCallback), std::move(logData), lackType); return;
    case ePriceType::SkinScroll:
      OnSkinScrollPurchase(price, std::move(resultCallback), std::move(logData), lackType);
      return;
    case ePriceType::Cash:
      // Only the store route fills in its default record here; the currencies take theirs from the
      // PayCurrency table.
      if (!logData) logData = LogData::Create("LogEvent_Purchase_IAP");
      OnCashPurchase(inappKey, price, std::move(resultCallback), std::move(logData));
      return;
    case ePriceType::Ads: OnAdsPurchase(std::move(resultCallback), std::move(logData)); return;
    case ePriceType::Free: Report(resultCallback, eResult::Success); return;
    default: Report(resultCallback, eResult::Failure); return;
  }
}

void PurchaseManager::OnGoldPurchase(float price, ResultCallback resultCallback, LogRecord logData,
                                     ePurchaseLackType lackType) {
  PayCurrency(Currency::Gold, price, std::move(resultCallback), std::move(logData), lackType);
}
void PurchaseManager::OnGemPurchase(float price, ResultCallback resultCallback, LogRecord logData,
                                    ePurchaseLackType lackType) {
  PayCurrency(Currency::Gem, price, std::move(resultCallback), std::move(logData), lackType);
}
void PurchaseManager::OnSkinScrollPurchase(float price, ResultCallback resultCallback, LogRecord logData,
                                           ePurchaseLackType lackType) {
  PayCurrency(Currency::SkinScroll, price, std::move(resultCallback), std::move(logData), lackType);
}
void PurchaseManager::OnBuffCoinPurchase(float price, ResultCallback resultCallback, LogRecord logData,
                                         ePurchaseLackType lackType) {
  PayCurrency(Currency::BuffCoin, price, std::move(resultCallback), std::move(logData), lackType);
}

void PurchaseManager::PayCurrency(Currency currency, float price, ResultCallback resultCallback, LogRecord logData,
                                  ePurchaseLackType lackType) {
  // The rows are indexed by the Currency value, so they must stay in the order of that enum. Gold
  // has no shortfall alert text because its shortfall leads to the gem offer instead.
  static const CurrencyRow kRows[] = {
      {&UserData::gold, &UserData::SubGold, ePriceType::Gold, "LogEvent_Spend_Currency_Gold_None", "Localize_Toast_1",
       "", "OnShopGemScroll"},
      {&UserData::gem, &UserData::SubGem, ePriceType::Gem, "LogEvent_Spend_Currency_Gem_None", "Localize_Toast_2",
       "Localize_Common_47", "OnShopGemScroll"},
      {&UserData::skinScroll, &UserData::SubSkinScroll, ePriceType::SkinScroll, "", "Localize_Toast_49",
       "Localize_Common_234", "OnShopScrollScroll"},
      {&UserData::buffCoin, &UserData::SubBuffCoin, ePriceType::None, "", "Localize_Toast_61",
       "Localize_Common_234", "OnShopScrollScroll"},
  };
  const CurrencyRow& row = kRows[int(currency)];
  if (!IsValidPrice(price)) {
    // A negative price would add currency through the deduction.
    Log::Warning("Payment refused: the price " + std::to_string(price) + " is not a valid amount");
    Report(resultCallback, eResult::Failure);
    return;
  }
  UserData& user = Data::User();
  // Covering the price exactly is enough: 100 gold pays a price of 100 and leaves 0. The balance
  // is checked before the deduction, so a shortfall changes nothing in the profile.
  if (price <= float(user.*row.balance)) {
    (user.*row.sub)(int(std::trunc(price)));
    ServiceUI::Send("OnRefreshGoods");
    Report(resultCallback, eResult::Success);
    Data::SaveData(0);
    // Sent last, after the deduction, because the event reads the running totals from the profile.
    SendSpend(std::move(logData), row.defaultRecord, row.priceType, price);
    return;
  }
  if (lackType == ePurchaseLackType::Toast) {
    ServiceUI::ToastKey(row.lackToast);
  } else if (currency == Currency::Gold) {
    // The callback is copied, not moved, because it is still needed for the Failure below. After a
    // gold offer the same callback can be called again with Success, so callers must cope with a
    // Failure followed by a Success.
    OfferGemsForGold(price, resultCallback, lackType);
  } else {
    LackAlert(row.lackAlert, lackType, row.shopSection);
  }
  Report(resultCallback, eResult::Failure);
}

void PurchaseManager::OfferGemsForGold(float price, ResultCallback resultCallback, ePurchaseLackType lackType) {
  // This price is only what the alert shows; the payment works out its own when it runs.
  const int gemPrice = GemPriceForMissingGold(price, Data::User().gold);
  const int goldPrice = int(std::trunc(price));
  auto pay = [price, goldPrice, resultCallback, lackType] {
    UserData& user = Data::User();
    // The alert may have stayed open while the gold changed: the missing gold
    // is priced again now, and only that is paid (nothing in gems once the
    // gold covers the price).
    const int gems = user.gold >= goldPrice ? 0 : GemPriceForMissingGold(price, user.gold);
    // Checked before anything is taken, so too few gems leave both balances untouched. No further
    // result is reported, as the caller already had Failure when the offer opened.
    if (user.gem < gems) {
      LackAlert("Localize_Common_47", lackType, "OnShopGemScroll");
      return;
    }
    // Takes all the gold there is, up to the price. For a price of 500 with 390 gold this is 390
    // gold and 6 gems; if the gold has grown to 600 meanwhile, it is 500 gold and no gems.
    user.SubGold(std::min(user.gold, goldPrice));
    user.SubGem(gems);
    ServiceUI::Send("OnRefreshGoods");
    Report(resultCallback, eResult::Success);
    // When gold alone covered the price no gems were spent, so there is no gem event to send.
    if (gems > 0) {
      LogRecord record = LogData::Create("LogEvent_Spend_Currency_Gem_BuyLackGold");
      LogManager::SendEventPurchaseGoods(record.get(), ePriceType::Gem, float(gems));
    }
    Data::SaveData(0);
  };
  // The purchase button shows the gems and pays; a confirm (the only other
  // accepting answer a caller can give) pays the same, once.
  ServiceUI::Alert(AlertPopupParam::Create()
                       .SetDescription(LocalizeManager::Localize("Localize_Common_35"))
                       .SetButtonType({ePopupButtonType::PurchaseOrClose})
                       .SetPurchase(eCoinType::Gem, float(gemPrice))
                       .SetPurchaseCallback(pay)
                       .SetConfirmCallback(pay));
}

void PurchaseManager::OnAdsPurchase(ResultCallback resultCallback, LogRecord logData) {
  // The wrapper goes through Report, so the video can be played without a callback from the
  // caller.
  AdsManager::Instance().ShowRewardVideoAds(
      [resultCallback](eResult result) { Report(resultCallback, result); }, std::move(logData));
}

void PurchaseManager::OnCashPurchase(const std::string& inappKey, float price, ResultCallback resultCallback,
                                     LogRecord logData) {
  if (!IsValidPrice(price)) {
    Log::Warning("Store purchase refused: the price " + std::to_string(price) + " is not a valid amount");
    Report(resultCallback, eResult::Failure);
    return;
  }
  auto record = Share(std::move(logData));
  IAPManager::Instance().OnProductPurchase(inappKey, [price, resultCallback, record](eResult result) {
    if (result != eResult::Success) {
      // Callers that wait (close locks, overlays) must hear of the failure too.
      Report(resultCallback, eResult::Failure);
      return;
    }
    UserData& user = Data::User();
    // Counted before the callback, so code that runs there already sees the new total, and the
    // save at the end holds both the total and the goods granted.
    user.consumeCash += price;
    if (resultCallback) {
      ServiceUI::ToastKey("Localize_Toast_15");
      resultCallback(eResult::Success);
      LogManager::SendEventPurchaseIAP(record->get());
    }
    Data::SaveData(0);
  });
}

}  // namespace qm
