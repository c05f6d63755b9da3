// Turns analytics records into the events the outside services receive: the
// event and parameter names from the log tables, the 21 player parameters in
// front when the event's row asks for them, and the standard event families
// for rewards, spending, store purchases and rewarded videos. Every game
// subsystem sends through its static operations; the start-up sets the fronts.
#pragma once

#include <array>
#include <string>

#include "data/reward_data.h"
#include "data/table_enums.h"
#include "foundation/singleton.h"
#include "services/log_data.h"

namespace qm {

class IBackendService;
class IAttributionFront;
class ISocialFront;

// The services events go to; a null front does not exist and gets nothing.
// The pointed-to fronts belong to whoever set them and must outlive the
// setting; a front rebound elsewhere must be set here again.
struct LogFronts {
  IBackendService* backend = nullptr;  // the name with the typed parameters
  ISocialFront* social = nullptr;      // the name only
  IAttributionFront* attribution = nullptr;  // the name only
};

class LogManager : public Singleton<LogManager> {
 public:
  static constexpr size_t kDefaultParameterCount = 21;

  LogManager();

  // Start-up's hook with the other services; the manager is ready once made
  // and the record pool once first used, so there is nothing to do.
  void Initialize() {}

  static void SetFronts(const LogFronts& fronts) { Instance().fronts_ = fronts; }
  static const LogFronts& Fronts() { return Instance().fronts_; }

  // Every operation ignores a null record and sends nothing for a record
  // whose key has no row. The records themselves are never changed.
  static void SendEvent(const LogData* record);
  // The events of a granted reward and the running totals after it.
  static void SendEventReward(const RewardData& reward);
  // A rewarded-video offer was shown; nothing once the player owns no-ads.
  static void SendEventADImpression(const LogData* record);
  // A rewarded video was watched to the end.
  static void SendEventADWatch(const LogData* record);
  // Currency was spent (read after the deduction): the record with the price
  // in front, then the running totals.
  static void SendEventPurchaseGoods(const LogData* record, ePriceType priceType, float price);
  // A store product was bought; the first three purchases get a count event.
  // The "IAPPurchaseCount" preference advances even with logging off.
  static void SendEventPurchaseIAP(const LogData* record);

  // The row's logName, then "_" and the name when set, then "_" and the
  // number, at least two digits, when it is 0 or more.
  static std::string GetEventName(const LogData& record);

  // Rewrites DefaultParameters from the live profile.
  void RenewalDefaultParameter();
  // Sends one record as it is; with the row's default flag the defaults come
  // first in what is sent, never in the record.
  void Log(const LogData* record);

  std::array<LogParameterPtr, kDefaultParameterCount> DefaultParameters;

 private:
  LogFronts fronts_;
};

}  // namespace qm
