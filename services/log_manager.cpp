/*
 * Builds analytics records for rewards, ads and purchases and passes them to the backend, social
 * and attribution fronts. The static senders choose the keys and read running totals from the game
 * data, then everything goes through Log, which looks the key up in the log-event table and drops
 * the record if there is no row. The backend gets the event name with its parameters, the other
 * two fronts the name alone. Log only borrows a record; it returns to the pool when the sender's
 * pointer lets go.
 */
#include "services/log_manager.h"

#include <cstdio>
#include <vector>

#include "app/backend_service.h"
#include "data/data.h"
#include "data/saturate.h"
#include "engine/core/engine.h"
#include "foundation/global_data.h"
#include "services/attribution_front.h"
#include "services/log_event_name.h"
#include "services/social_front.h"

namespace qm {
namespace {

constexpr std::string_view kParameterValue = "LogParameter_ParameterValue";
constexpr std::string_view kAdPlaceName = "LogParameter_AdPlaceName";
constexpr std::string_view kIAPPurchaseCount = "IAPPurchaseCount";

// An empty pointer is allowed, since Log returns at once on null. SendEventReward relies on this
// for the records it did not make.
void Send(const std::unique_ptr<LogData>& record) { LogManager::Instance().Log(record.get()); }

std::unique_ptr<LogData> ValueEvent(std::string_view key, LogParameterPtr value) {
  auto record = LogData::Create(key);
  record->SetParameters(std::move(value));
  return record;
}

// The service's view of one parameter; false for one it cannot name or read.
bool ToBackend(const ILogParameter& parameter, BackendEventParameter& out) {
  out.name = parameter.Name();
  // Only this parameter is left out; the event still goes with the others.
  if (out.name.empty()) return false;
  // The value is found by its concrete type: text, double or int64_t. A parameter of another type
  // is dropped from the event, so a new value type needs a branch here.
  if (auto* text = dynamic_cast<const LogParameter<std::string>*>(&parameter)) {
    out.value = text->Value();
  } else if (auto* real = dynamic_cast<const LogParameter<double>*>(&parameter)) {
    out.value = real->Value();
  } else if (auto* integer = dynamic_cast<const LogParameter<int64_t>*>(&parameter)) {
    out.value = integer->Value();
  } else {
    return false;
  }
  return true;
}

std::string_view CardPrefix(eGradeType grade) {
  switch (grade) {
    case eGradeType::Normal: return LogEventName::LogEvent_Get_Card_Normal;
    case eGradeType::Rare: return LogEventName::LogEvent_Get_Card_Rare;
    // The enum and the keys use different words: Unique is reported as Epic, and Legend as
    // Legendary.
    case eGradeType::Unique: return LogEventName::LogEvent_Get_Card_Epic;
    case eGradeType::Legend: return LogEventName::LogEvent_Get_Card_Legendary;
    default: return {};
  }
}

// The place a rewarded-video record stands for, sent with the running count.
void SendAdSum(std::string_view sumKey, const LogData& record) {
  // Both callers return earlier when the row is missing, so the empty place name is only a
  // fallback.
  const TableLogEventData* row = record.TableLogEventData();
  Send(ValueEvent(sumKey, LogParameter<>::Create(kAdPlaceName, row ? std::string_view(row->subName) : "")));
}

}  // namespace

LogManager::LogManager() {
  // Fills each slot so that none is null before the first RenewalDefaultParameter.
  for (LogParameterPtr& parameter : DefaultParameters) parameter = LogParameter<>::Create("", int64_t(0));
}

void LogManager::SendEvent(const LogData* record) { Instance().Log(record); }

void LogManager::SendEventReward(const RewardData& reward) {
  // Filters first: a reward type not listed here sends nothing, not even the USD sum at the end.
  switch (reward.rewardType) {
    case eRewardType::Gold:
    case eRewardType::Gem:
    case eRewardType::Card:
    case eRewardType::SkinScroll:
    case eRewardType::Skin:
    case eRewardType::BuffCoin:
    case eRewardType::PvPTicket: break;
    default: return;
  }
  GameData& game = Data::Game();
  UserData& user = game.User();
  const int64_t amount = TruncToInt(reward.amount);
  const std::string timing(LogEventName::GetRewardTimingName(reward.rewardTiming));
  auto value = [](int64_t v) { return LogParameter<>::Create(kParameterValue, v); };

  // `first` reports this one reward and `second` usually a running total. Either may stay empty:
  // scrolls, skins and buff coins set no `first`, and a PvPTicket sets neither, so it shows up
  // only in the closing USD sum.
  std::unique_ptr<LogData> first, second;
  switch (reward.rewardType) {
    case eRewardType::Gold:
      first = ValueEvent(std::string(LogEventName::LogEvent_Get_Currency_Gold) + "_" + timing, value(amount));
      // The total is read as it stands now, so it includes this reward only if the caller has
      // already credited it.
      second = ValueEvent("LogEvent_Get_Currency_Gold_Sum", value(user.gainGold));
      break;
    case eRewardType::Gem:
      first = ValueEvent(std::string(LogEventName::LogEvent_Get_Currency_Gem) + "_" + timing, value(amount));
      second = ValueEvent("LogEvent_Get_Currency_Gem_Sum", value(user.gainGem));
      break;
    case eRewardType::Card: {
      const CardData* card = game.GetCardData(reward.key);
      const TableCardData* row = card ? card->TableCardData() : nullptr;
      const std::string_view prefix = row ? CardPrefix(row->grade_type) : std::string_view();
      // An unknown card, one without a table row or a grade without a prefix sends no card event,
      // but the USD sum below still goes out.
      if (prefix.empty()) break;
      const LogParameterPtr cardName = LogParameter<>::Create("LogParameter_CardName", row->name);
      first = LogData::Create(std::string(prefix) + "_" + timing);
      first->SetParameters({value(amount), cardName});
      second = LogData::Create(std::string(prefix) + "_Sum");
      second->SetParameters({value(card->accuCardCount), cardName});
      break;
    }
    case eRewardType::SkinScroll:
      second = ValueEvent("LogEvent_Get_Currency_ClothScroll_Sum", value(user.gainSkinScroll));
      break;
    case eRewardType::Skin:
      if (const TableSkinData* row = TableData::GetTableSkinData(reward.key)) {
        second = LogData::Create("LogEvent_Get_Skin");
        // The name becomes a suffix, so one table key serves all skins with a separate event name
        // for each.
        second->SetName(row->log_name);
      }
      break;
    case eRewardType::BuffCoin:
      second = ValueEvent("LogEvent_Get_Currency_BuffCoin_Sum", value(user.gainBuffCoin));
      break;
    default: break;
  }
  Send(first);
  Send(second);
  // Gold and gems send this extra sum; the one after it goes out for each accepted reward type.
  if (reward.rewardType == eRewardType::Gold || reward.rewardType == eRewardType::Gem) {
    Send(ValueEvent("LogEvent_Get_Currency_USD_SumWithoutCard", LogParameter<>::Create(kParameterValue, game.GetGainUSDSum())));
  }
  Send(ValueEvent("LogEvent_Get_Currency_USD_Sum", LogParameter<>::Create(kParameterValue, game.GetGainUSD())));
}

void LogManager::SendEventADImpression(const LogData* record) {
  // An owner of NoAds sends no impression at all, while SendEventADWatch still reports the watch
  // under a key of its own.
  if (!record || !record->TableLogEventData() || Data::Game().HasReward(eRewardType::NoAds)) return;
  Instance().Log(record);
  SendAdSum("LogEvent_Encounter_AD_RV_Sum", *record);
}

void LogManager::SendEventADWatch(const LogData* record) {
  // Tested before the record, so an owner's watch is reported even when `record` is null.
  if (Data::Game().HasReward(eRewardType::NoAds)) {
    Send(LogData::Create("LogEvent_Watch_AD_RV_NoAds"));
    return;
  }
  // Without a row Log would drop the record anyway, but the sum would still go out with an empty
  // place name.
  if (!record || !record->TableLogEventData()) return;
  Instance().Log(record);
  SendAdSum("LogEvent_Watch_AD_RV_Sum", *record);
}

void LogManager::SendEventPurchaseGoods(const LogData* record, ePriceType priceType, float price) {
  if (record) {
    // A copy carries the price, so the caller's record can be sent again as it was.
    std::unique_ptr<LogData> priced = LogData::Create(*record);
    // The price goes ahead of the caller's own parameters; index 0 also works on an empty list.
    priced->InsertParametor(0, LogParameter<>::Create(kParameterValue, price));
    Send(priced);
  }
  const UserData& user = Data::User();
  // The spending totals go out even without a record. Other price types send just the USD sum.
  if (priceType == ePriceType::Gem) {
    Send(ValueEvent("LogEvent_Spend_Currency_Gem_Sum", LogParameter<>::Create(kParameterValue, user.consumeGem)));
  } else if (priceType == ePriceType::Gold) {
    Send(ValueEvent("LogEvent_Spend_Currency_Gold_Sum", LogParameter<>::Create(kParameterValue, user.consumeGold)));
  }
  Send(ValueEvent("LogEvent_Spend_Currency_USD_Sum",
                  LogParameter<>::Create(kParameterValue, Data::Game().GetConsumeUSDSum())));
}

void LogManager::SendEventPurchaseIAP(const LogData* record) {
  if (!record) return;
  Preferences& prefs = Engine::Get().prefs();
  const int count = prefs.GetInt(std::string(kIAPPurchaseCount), 0);
  // `count` is the number of purchases already reported, and stops at 3. A stored 0 sends First
  // and becomes 1, 1 sends Second, 2 sends Third and becomes 3, after which the block is skipped.
  if (count <= 2) {
    const char* key = count <= 0 ? "LogEvent_Purchase_IAP_Count_First"
                      : count == 1 ? "LogEvent_Purchase_IAP_Count_Second"
                                   : "LogEvent_Purchase_IAP_Count_Third";
    // The cast matters: without it both branches would convert to a temporary std::string, and the
    // view would dangle after this line.
    const std::string_view product = record->GetName().empty() ? "None" : std::string_view(record->GetName());
    Send(ValueEvent(key, LogParameter<>::Create("LogParameter_ProductName", product)));
    // The step counts as used even if Log dropped the event, for instance with event logging off.
    prefs.SetInt(std::string(kIAPPurchaseCount), count + 1);
    prefs.Save();
  }
  Instance().Log(record);
}

// A logName of "Buy" with name "Gem" and number 7 gives "Buy_Gem_07". Number 123 gives "_123", and
// a negative number adds no suffix.
std::string LogManager::GetEventName(const LogData& record) {
  std::string name = record.LogName();
  if (!record.GetName().empty()) name += "_" + record.GetName();
  if (record.GetNumber() >= 0) {
    // Room for the largest int: an underscore, ten digits and the terminator take 12 bytes.
    char digits[16];
    std::snprintf(digits, sizeof digits, "_%02d", record.GetNumber());
    name += digits;
  }
  return name;
}

void LogManager::RenewalDefaultParameter() {
  GameData& game = Data::Game();
  const UserData& user = game.User();
  // The two helpers fix the value type, so narrower fields arrive as int64_t or double, which
  // ToBackend recognises.
  auto integer = [](std::string_view key, int64_t v) -> LogParameterPtr { return LogParameter<>::Create(key, v); };
  auto real = [](std::string_view key, double v) -> LogParameterPtr { return LogParameter<>::Create(key, v); };
  DefaultParameters = {
      integer("LogParameter_BestArena", user.bestArena),
      integer("LogParameter_BestTrophy", user.bestTrophy),
      integer("LogParameter_BestCrown", user.bestPvPTrophy),
      integer("LogParameter_BestUserLevel", user.level),
      integer("LogParameter_RetentionDate", user.retentionDay),
      real("LogParameter_AccuPlayHour", user.playTime.TotalHours()),
      integer("LogParameter_AccuWatchRVAd", user.accuAdsCount),
      real("LogParameter_AccuGetCurrencyUSDSumWithoutCard", game.GetGainUSDSum()),
      integer("LogParameter_AccuGetCurrencyGoldSum", user.gainGold),
      integer("LogParameter_AccuGetCurrencyGemSum", user.gainGem),
      real("LogParameter_AccuSpendCurrencyUSDSum", game.GetConsumeUSDSum()),
      integer("LogParameter_AccuSpendCurrencyGoldSum", user.consumeGold),
      integer("LogParameter_AccuSpendCurrencyGemSum", user.consumeGem),
      real("LogParameter_AccuDeckCardAverageLv", game.GetCardDeckAverageLevel()),
      real("LogParameter_AccuArtifactAverageLv", game.GetArtifactAverageLevel()),
      real("LogParameter_SkinAverageLv", game.GetSkinAverageLevel()),
      real("LogParameter_BuffAverageLv", game.GetBuffAverageLevel()),
      real("LogParameter_AccuGetCardLegendarySum", game.GetUSDCardSum(eGradeType::Legend)),
      real("LogParameter_AccuGetCurrencyUSDIAP", user.consumeCash),
      integer("LogParameter_CurrentSeason", user.season),
      integer("LogParameter_DayPassedFromFirstOpen", user.passDay),
  };
}

void LogManager::Log(const LogData* record) {
  // Null, disposed and unlisted records are dropped without telling the caller.
  if (!record || record->IsDispose()) return;
  const TableLogEventData* row = record->TableLogEventData();
  if (!row) return;

  // Built afresh for each send: the defaults never enter the record, so a
  // record sent twice goes out the same both times.
  std::vector<BackendEventParameter> parameters;
  auto add = [&](const LogParameterPtr& parameter) {
    BackendEventParameter out;
    if (parameter && ToBackend(*parameter, out)) parameters.push_back(std::move(out));
  };
  // Only rows with this flag carry the defaults. They are refreshed here, so they show the state
  // at the moment of sending, and they come before the record's own parameters.
  if (row->is_default_param) {
    RenewalDefaultParameter();
    parameters.reserve(kDefaultParameterCount + record->GetParametorList().size());
    for (const LogParameterPtr& parameter : DefaultParameters) add(parameter);
  }
  for (const LogParameterPtr& parameter : record->GetParametorList()) add(parameter);
  const std::string name = GetEventName(*record);

  // Tested after the parameters are built, so DefaultParameters is refreshed for flagged rows even
  // while event logging is off.
  if (!GlobalData::IsEventLog()) return;
  // Each front is optional, and a missing one does not hold back the others.
  if (fronts_.backend) fronts_.backend->SendEvent(name, parameters);
  if (fronts_.social) fronts_.social->SendEvent(name);
  if (fronts_.attribution) fronts_.attribution->SendEvent(name);
}

}  // namespace qm
