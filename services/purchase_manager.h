// The one payment step every shop, upgrade and offer pays through: it asks
// for confirmation of gold and gem prices, takes the currency from the
// profile (or plays a rewarded video, or runs a store purchase), handles a
// shortfall (a toast, gems for missing gold, or the way to the shop), saves
// at once, sends the spending events and reports an eResult. The caller
// grants its goods itself, on Success only: a gold shortfall covered with
// gems reports Failure when the offer opens and Success when it is paid.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/backend_service.h"
#include "foundation/singleton.h"
#include "services/log_data.h"
#include "services/purchase_data.h"

namespace qm {

using ResultCallback = std::function<void(eResult)>;
using LogRecord = std::unique_ptr<LogData>;

class PurchaseManager : public Singleton<PurchaseManager> {
 public:
  // Part of the missing gold one gem covers.
  static constexpr float kGemPerMissingGold = 0.06f;

  // Gold and gem prices ask first ("Localize_Toast_16" with the name);
  // closing that alert ends the payment without a result.
  void OnPurchase(const PurchaseData& purchaseData, ResultCallback resultCallback, LogRecord logData,
                  ePurchaseLackType lackType);
  // Pays at once by price type; None or an unknown type is Failure.
  void OnPurchase(ePriceType priceType, float price, const std::string& inappKey, ResultCallback resultCallback,
                  LogRecord logData, ePurchaseLackType lackType);
  void OnGoldPurchase(float price, ResultCallback resultCallback, LogRecord logData, ePurchaseLackType lackType);
  void OnGemPurchase(float price, ResultCallback resultCallback, LogRecord logData, ePurchaseLackType lackType);
  void OnSkinScrollPurchase(float price, ResultCallback resultCallback, LogRecord logData, ePurchaseLackType lackType);
  void OnBuffCoinPurchase(float price, ResultCallback resultCallback, LogRecord logData, ePurchaseLackType lackType);
  // A rewarded video; its result is the payment's.
  void OnAdsPurchase(ResultCallback resultCallback, LogRecord logData);
  // A store product: on completion the money spent is counted and saved even
  // without a callback; a cancelled or failed purchase reports Failure.
  void OnCashPurchase(const std::string& inappKey, float price, ResultCallback resultCallback, LogRecord logData);

  // The gems a shortfall of `price` against `gold` costs: a 6th of a hundred
  // of the whole missing gold, at least 1.
  static int GemPriceForMissingGold(float price, int gold);
  // A price a payment accepts: finite and not negative.
  static bool IsValidPrice(float price);

 private:
  enum class Currency { Gold, Gem, SkinScroll, BuffCoin };
  void PayCurrency(Currency currency, float price, ResultCallback resultCallback, LogRecord logData,
                   ePurchaseLackType lackType);
  void OfferGemsForGold(float price, ResultCallback resultCallback, ePurchaseLackType lackType);
};

}  // namespace qm
