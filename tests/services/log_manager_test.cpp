/*
 * Checks what `LogManager` sends to the backend, social and attribution fronts for a given record.
 * The record's key picks a table row, which supplies the event name and says whether the player's
 * default parameters go first; the record's own name and number become suffixes, and its
 * parameters are renamed through a second table. The senders for rewards, ads, spending and store
 * purchases build on this, adding a value or place and then the events with running totals.
 * Fronts, the `IsEventLog` switch and the purchase counter live outside the records, so they carry
 * over from one send to the next within a test.
 */
#include "log_fixture.h"

#include "services/log_event_name.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Event = LocalBackendService::Event;

// The caller owns the record. In `SendEvent(Record(key).get())` it is destroyed when the statement
// ends, so a sender must be done with the pointer by the time it returns.
std::unique_ptr<LogData> Record(std::string_view key) { return LogData::Create(key); }

TEST_F(LogTest, EventNamesAppendTheNameAndAtLeastTwoDigitsOfTheNumber) {
  struct Case {
    int num;
    const char* name;
    const char* expected;
  };
  // Two digits are a minimum width, not a limit: 7 gives "07" and 123 stays whole. 0 is a real
  // number and gives "00", while -1 adds nothing. The name goes before the number.
  const Case cases[] = {
      {-1, "", "achieve_arena"},          {0, "", "achieve_arena_00"},         {7, "", "achieve_arena_07"},
      {123, "", "achieve_arena_123"},     {-1, "Castle", "achieve_arena_Castle"}, {3, "Castle", "achieve_arena_Castle_03"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<LogData> record = Record("LogEvent_Achieve_Arena");
    record->SetNumber(c.num).SetName(c.name);
    EXPECT_EQ(LogManager::GetEventName(*record), c.expected) << c.num << " " << c.name;
  }
  // The name is what every front receives.
  std::unique_ptr<LogData> record = Record("LogEvent_Achieve_Arena");
  record->SetNumber(7);
  LogManager::SendEvent(record.get());
  EXPECT_THAT(Names(), ElementsAre("achieve_arena_07"));
  EXPECT_THAT(social.events, ElementsAre("achieve_arena_07"));
  EXPECT_THAT(attribution.events, ElementsAre("achieve_arena_07"));
}

TEST_F(LogTest, ADefaultRowSendsThe21PlayerParametersInOrderBeforeItsOwn) {
  GameData& game = Start();
  UserData& user = User();
  // The values differ from one another, so two parameters swapped in the defaults would show up as
  // a mismatch.
  user.bestArena = 2;
  user.bestTrophy = 345;
  user.bestPvPTrophy = 67;
  user.level = 8;
  user.retentionDay = 9;
  // 90 minutes go out as 1.5, since the parameter is in hours.
  user.playTime = SerializeDateTime(90 * kTicksPerMinute);
  user.accuAdsCount = 11;
  user.gainGold = 5'000'000'000;  // wider than 32 bits
  user.gainGem = 130;
  user.consumeGold = 140;
  user.consumeGem = 15;
  // 4.5 is exact in a float, so the widened value can be compared without a tolerance.
  user.consumeCash = 4.5f;
  user.season = 3;
  user.passDay = 21;

  std::unique_ptr<LogData> record = Record("LogEvent_Spend_Currency_Gold_CardUpgrade");
  record->SetParameters({LogParameter<>::Create("LogParameter_CardName", "Knight"),
                         LogParameter<>::Create("LogParameter_CardLevel", 4)});
  LogManager::SendEvent(record.get());

  ASSERT_EQ(backend.events.size(), 1u);
  // The order is part of the check: 21 defaults, then the record's two parameters in the order
  // they were set. `Integer`, `Real` and `Text` also state the kind each value should be sent as.
  const std::vector<BackendEventParameter> expected = {
      Integer("best_arena", 2),
      Integer("best_trophy", 345),
      Integer("best_crown", 67),
      Integer("best_user_level", 8),
      Integer("retention_date", 9),
      Real("accu_play_hour", 1.5),
      Integer("accu_watch_rv_ad", 11),
      Real("accu_get_currency_usd_sum_without_card", game.GetGainUSDSum()),
      Integer("accu_get_currency_gold_sum", 5'000'000'000),
      Integer("accu_get_currency_gem_sum", 130),
      Real("accu_spend_currency_usd_sum", game.GetConsumeUSDSum()),
      Integer("accu_spend_currency_gold_sum", 140),
      Integer("accu_spend_currency_gem_sum", 15),
      Real("accu_deck_card_average_lv", game.GetCardDeckAverageLevel()),
      Real("accu_artifact_average_lv", game.GetArtifactAverageLevel()),
      Real("skin_average_lv", game.GetSkinAverageLevel()),
      Real("buff_average_lv", game.GetBuffAverageLevel()),
      Real("accu_get_card_legendary_sum", game.GetUSDCardSum(eGradeType::Legend)),
      Real("accu_get_currency_usdiap", 4.5),
      Integer("current_season", 3),
      Integer("day_passed_from_first_open", 21),
      Text("card_name", "Knight"),
      Integer("card_level", 4),
  };
  EXPECT_THAT(backend.events[0].parameters, ElementsAreArray(expected));
  EXPECT_GT(game.GetCardDeckAverageLevel(), 0.f);  // the averages are real values, not zeros by chance
}

TEST_F(LogTest, ARowWithoutDefaultsSendsOnlyItsOwnAndUnnamedParametersAreLeftOut) {
  std::unique_ptr<LogData> record = Record("LogEvent_Encounter_AD_RV_Sum");
  // A parameter whose key has no table row has no name to be sent under. It alone is dropped; the
  // event and its other parameter still go out.
  record->SetParameters({LogParameter<>::Create("LogParameter_NoSuchRow", 1),
                         LogParameter<>::Create("LogParameter_AdPlaceName", "Shop")});
  LogManager::SendEvent(record.get());
  EXPECT_THAT(backend.events, ElementsAre(Event{"encounter_ad_rv_sum", {Text("ad_place_name", "Shop")}}));

  // No parameters at all: the name alone.
  backend.events.clear();
  LogManager::SendEvent(Record("LogEvent_Get_Currency_Gold_Sum").get());
  EXPECT_THAT(backend.events, ElementsAre(Event{"get_currency_gold_sum", {}}));
}

TEST_F(LogTest, InitializeLeavesTheFrontsAndTheDefaultsAsTheyWere) {
  LogManager& manager = LogManager::Instance();
  // A copy, so that a change made in place by `Initialize` would be noticed.
  const auto defaults = manager.DefaultParameters;
  manager.Initialize();
  EXPECT_EQ(LogManager::Fronts().backend, &backend);
  EXPECT_EQ(manager.DefaultParameters, defaults);
  LogManager::SendEvent(Record("LogEvent_Achieve_Arena").get());
  EXPECT_THAT(social.events, ElementsAre("achieve_arena"));
}

TEST_F(LogTest, NothingIsSentForANullRecordAnUnknownKeyOrADisposedRecord) {
  // The key has a valid row, so only the disposed state can keep this record from being sent.
  std::unique_ptr<LogData> disposed = Record("LogEvent_Achieve_Arena");
  disposed->Dispose();
  LogManager::SendEvent(nullptr);
  LogManager::SendEvent(Record("LogEvent_NoSuchRow").get());
  LogManager::SendEvent(disposed.get());
  // The place sum is held back too: an ad record with an unknown key produces no event at all.
  LogManager::SendEventADImpression(Record("LogEvent_NoSuchRow").get());
  LogManager::SendEventPurchaseIAP(nullptr);
  EXPECT_THAT(backend.events, IsEmpty());
  EXPECT_THAT(social.events, IsEmpty());
}

TEST_F(LogTest, MissingFrontsAreSkippedAndTheSwitchStopsEveryFront) {
  LogManager::SetFronts({&backend, nullptr, nullptr});
  LogManager::SendEvent(Record("LogEvent_Achieve_Arena").get());
  EXPECT_THAT(Names(), ElementsAre("achieve_arena"));

  // The backend stays unset from here on, so the single event it holds at the end is the one from
  // the first send.
  LogManager::SetFronts({nullptr, &social, &attribution});
  GlobalData::Data().IsEventLog = false;
  LogManager::SendEvent(Record("LogEvent_Achieve_Arena").get());
  EXPECT_THAT(social.events, IsEmpty());
  EXPECT_THAT(attribution.events, IsEmpty());
  GlobalData::Data().IsEventLog = true;
  // Exactly one event arrives after the switch is turned back on: what was sent while it was off
  // is dropped, not queued.
  LogManager::SendEvent(Record("LogEvent_Achieve_Arena").get());
  EXPECT_THAT(social.events, ElementsAre("achieve_arena"));
  EXPECT_THAT(attribution.events, ElementsAre("achieve_arena"));
  EXPECT_EQ(backend.events.size(), 1u);
}

TEST_F(LogTest, TheStandInFrontsKeepOnlyTheLatestEventsOfALongRun) {
  // `<=` sends one event more than is kept, numbers 0 to `kKeptEvents`. The oldest, `event_0`, has
  // to go, which leaves `event_1` in front.
  for (size_t i = 0; i <= LocalBackendService::kKeptEvents; ++i) {
    backend.SendEvent("event_" + std::to_string(i), {});
    social.SendEvent("event_" + std::to_string(i));
    attribution.SendEvent("event_" + std::to_string(i));
  }
  const std::string last = "event_" + std::to_string(LocalBackendService::kKeptEvents);
  ASSERT_EQ(backend.events.size(), LocalBackendService::kKeptEvents);
  EXPECT_EQ(backend.events.front().name, "event_1");
  EXPECT_EQ(backend.events.back().name, last);
  ASSERT_EQ(social.events.size(), LocalSocialFront::kKeptEvents);
  EXPECT_EQ(social.events.back(), last);
  ASSERT_EQ(attribution.events.size(), LocalAttributionFront::kKeptEvents);
  EXPECT_EQ(attribution.events.front(), "event_1");
}

TEST_F(LogTest, TheShippedLogTableNamesEveryRewardEventTheGameSends) {
  // Every named timing of gold, gem and each card grade, and each grade's sum.
  const char* prefixes[] = {"LogEvent_Get_Currency_Gold", "LogEvent_Get_Currency_Gem", "LogEvent_Get_Card_Normal",
                            "LogEvent_Get_Card_Rare", "LogEvent_Get_Card_Epic", "LogEvent_Get_Card_Legendary"};
  for (const char* prefix : prefixes) {
    // The range runs past the highest named timing, 20. Unnamed timings read "None", so the loop
    // also requires a `_None` row for every prefix.
    for (int timing = 0; timing < 32; ++timing) {
      const std::string key = std::string(prefix) + "_" + std::string(LogEventName::GetRewardTimingName(eRewardTiming(timing)));
      EXPECT_NE(TableData::GetTableLogEventData(key), nullptr) << key;
    }
    // Only the card grades are checked for a `_Sum` row here; the sums of gold and gem are covered
    // by the tests that send them.
    if (std::string_view(prefix).starts_with("LogEvent_Get_Card")) {
      EXPECT_NE(TableData::GetTableLogEventData(std::string(prefix) + "_Sum"), nullptr) << prefix;
    }
  }
}

// Sending must not change the record: a record sent again (a kept ad record,
// a spending record reused by a retry) goes out exactly as the first time.
TEST_F(LogTest, ARecordSentTwiceGoesOutTheSameBothTimes) {
  Start();
  std::unique_ptr<LogData> record = Record("LogEvent_Spend_Currency_Gold_CardUpgrade");
  record->SetParameters(LogParameter<>::Create("LogParameter_CardLevel", 4));
  LogManager::SendEvent(record.get());
  LogManager::SendEvent(record.get());
  ASSERT_EQ(backend.events.size(), 2u);
  EXPECT_EQ(backend.events[0].parameters.size(), LogManager::kDefaultParameterCount + 1);
  EXPECT_EQ(backend.events[1], backend.events[0]);
  // The defaults were sent but not stored in the record; if they had been, the second event would
  // carry them twice.
  EXPECT_EQ(record->GetParametorList().size(), 1u);

  backend.events.clear();
  LogManager::SendEventPurchaseGoods(record.get(), ePriceType::Gold, 20);
  LogManager::SendEventPurchaseGoods(record.get(), ePriceType::Gold, 20);
  // Each call sends three events: the priced record, the gold total and the dollar total. Index 3
  // is therefore the priced record of the second call.
  ASSERT_EQ(backend.events.size(), 6u);
  // The price goes ahead of the record's own parameter, and only once, although the same record
  // was priced before.
  EXPECT_THAT(OwnParameters(3), ElementsAre(Real("parameter_value", 20), Integer("card_level", 4)));
  EXPECT_EQ(backend.events[3], backend.events[0]);
  EXPECT_EQ(record->GetParametorList().size(), 1u);
}

TEST_F(LogTest, A150GoldLevelGoalRewardSendsItsFourEventsInOrder) {
  GameData& game = Start();
  // Read before the grant, as the sum event reports the player's running total and not the size of
  // the reward.
  const int64_t goldBefore = User().gainGold;
  RewardData reward(eRewardType::Gold, 150, "");
  reward.rewardTiming = eRewardTiming::LevelGoal;
  game.AddReward(reward);  // the grant itself reports nothing: no adapter is bound here
  EXPECT_THAT(backend.events, IsEmpty());

  // Has to come after the grant: the sum events read totals from the player, and these include the
  // 150 only once the reward has been added.
  LogManager::SendEventReward(reward);
  EXPECT_THAT(Names(), ElementsAre("get_currency_gold_levelgoal", "get_currency_gold_sum",
                                   "get_currency_usd_sumwithoutcard", "get_currency_usd_sum"));
  ASSERT_EQ(backend.events.size(), 4u);
  EXPECT_EQ(backend.events[0].parameters.size(), LogManager::kDefaultParameterCount + 1);  // default row
  EXPECT_EQ(backend.events[1].parameters.size(), 1u);                                      // sum rows have none
  EXPECT_THAT(OwnParameters(0), ElementsAre(Integer("parameter_value", 150)));
  EXPECT_THAT(OwnParameters(1), ElementsAre(Integer("parameter_value", goldBefore + 150)));
  // The two totals are easy to mix up: `GetGainUSDSum` feeds the event without cards, and
  // `GetGainUSD` feeds the one named plain "sum".
  EXPECT_THAT(OwnParameters(2), ElementsAre(Real("parameter_value", game.GetGainUSDSum())));
  EXPECT_THAT(OwnParameters(3), ElementsAre(Real("parameter_value", game.GetGainUSD())));
}

TEST_F(LogTest, RewardEventsFollowTheTypeAndUnnamedTimingsReadNone) {
  // These rows fix the names the test expects. Where the game's own table already has a key, its
  // row wins and the one given here is ignored.
  LoadWithLog([](TableAsset& asset) {
    asset.Row("LogEvent_Get_Currency_Gem_None", "LogEvent", R"("logName": "get_currency_gem_none")");
    asset.Row("LogEvent_Get_Card_Legendary_WinReward", "LogEvent", R"("logName": "get_card_legendary_winreward")");
    asset.Row("LogEvent_Get_Card_Legendary_Sum", "LogEvent", R"("logName": "get_card_legendary_sum")");
    asset.Row("Skin_7001", "Skin", R"("card_key": "Card_101", "log_name": "GoldKnight")");
  });
  GameData& game = Start();
  auto reward = [](eRewardType type, float amount, std::string key, eRewardTiming timing) {
    RewardData r(type, amount, std::move(key));
    r.rewardTiming = timing;
    return r;
  };

  // Timing 11 has no text of its own: the event key ends in "None".
  LogManager::SendEventReward(reward(eRewardType::Gem, 30.9f, "", eRewardTiming::ShopGrowthBoosterPackagePack));
  EXPECT_THAT(Names(), ElementsAre("get_currency_gem_none", "get_currency_gem_sum", "get_currency_usd_sumwithoutcard",
                                   "get_currency_usd_sum"));
  EXPECT_THAT(OwnParameters(0), ElementsAre(Integer("parameter_value", 30)));  // truncated

  backend.events.clear();
  // Set apart from the reward's amount of 2, so the checks can tell the grant's own event (2) from
  // the sum event (6).
  game.GetCardData("Card_401")->accuCardCount = 6;
  LogManager::SendEventReward(reward(eRewardType::Card, 2, "Card_401", eRewardTiming::WinReward));
  // A card sends no `sumwithoutcard` event, unlike gold and gem.
  EXPECT_THAT(Names(), ElementsAre("get_card_legendary_winreward", "get_card_legendary_sum", "get_currency_usd_sum"));
  // The parameter carries the name from the card's table row, not the key "Card_401".
  const std::string cardName = TableData::GetTableCardData("Card_401")->name;
  EXPECT_THAT(OwnParameters(0), ElementsAre(Integer("parameter_value", 2), Text("card_name", cardName)));
  EXPECT_THAT(OwnParameters(1), ElementsAre(Integer("parameter_value", 6), Text("card_name", cardName)));

  // A card the player does not hold has no card events; the type still counts.
  backend.events.clear();
  LogManager::SendEventReward(reward(eRewardType::Card, 1, "Card_999", eRewardTiming::WinReward));
  EXPECT_THAT(Names(), ElementsAre("get_currency_usd_sum"));

  backend.events.clear();
  LogManager::SendEventReward(reward(eRewardType::Skin, 1, "Skin_7001", eRewardTiming::None));
  LogManager::SendEventReward(reward(eRewardType::PvPTicket, 1, "", eRewardTiming::None));
  // The skin event ends in the row's `log_name`, not the skin's key. The ticket has no event of
  // its own, so the second dollar total is all it adds.
  EXPECT_THAT(Names(), ElementsAre("get_skin_GoldKnight", "get_currency_usd_sum", "get_currency_usd_sum"));

  backend.events.clear();
  // The scroll event reports this running total of 40, not the 5 just given, and there is no event
  // for the timing.
  User().gainSkinScroll = 40;
  LogManager::SendEventReward(reward(eRewardType::SkinScroll, 5, "", eRewardTiming::None));
  EXPECT_THAT(Names(), ElementsAre("get_currency_clothscroll_sum", "get_currency_usd_sum"));
  EXPECT_THAT(OwnParameters(0), ElementsAre(Integer("parameter_value", 40)));

  backend.events.clear();
  // These types send nothing at all, not even the dollar total, although the timing is a named
  // one.
  for (eRewardType type : {eRewardType::Buff, eRewardType::Artifact, eRewardType::WoodBox, eRewardType::Exp}) {
    LogManager::SendEventReward(reward(type, 1, "", eRewardTiming::LevelGoal));
  }
  EXPECT_THAT(backend.events, IsEmpty());
}

TEST_F(LogTest, AdEventsAddTheirPlaceSumAndNoAdsReplacesThem) {
  Start();
  std::unique_ptr<LogData> offer = Record("LogEvent_Encounter_AD_RV_TrophyTrade");
  std::unique_ptr<LogData> watch = Record("LogEvent_Watch_AD_RV_TrophyTrade");
  LogManager::SendEventADImpression(offer.get());
  LogManager::SendEventADWatch(watch.get());
  // With ads still on, a null record is ignored, so the list below holds just two events for each
  // of the two real records.
  LogManager::SendEventADWatch(nullptr);
  EXPECT_THAT(Names(), ElementsAre("encounter_ad_rv_trophytrade", "encounter_ad_rv_sum", "watch_ad_rv_trophytrade",
                                   "watch_ad_rv_sum"));
  // The record was given no name or parameters, so "TrophyTrade" has to come from the end of its
  // key.
  EXPECT_THAT(OwnParameters(1), ElementsAre(Text("ad_place_name", "TrophyTrade")));
  EXPECT_THAT(OwnParameters(3), ElementsAre(Text("ad_place_name", "TrophyTrade")));

  backend.events.clear();
  Data::Game().ShopMenuNoAdsPackageData().Find("Shop_NoAds_1")->OnPurchase();
  // Guards the rest of the test: without the no-ads reward the calls below would take the ordinary
  // path and fail in a misleading way.
  ASSERT_TRUE(Data::Game().HasReward(eRewardType::NoAds));
  LogManager::SendEventADImpression(offer.get());
  LogManager::SendEventADWatch(watch.get());
  // Null counts here, unlike above: the no-ads event does not depend on the record. Three calls
  // give two events, since the impression sends nothing.
  LogManager::SendEventADWatch(nullptr);
  EXPECT_THAT(Names(), ElementsAre("watch_ad_rv_noads", "watch_ad_rv_noads"));
}

TEST_F(LogTest, SpendingSendsThePricedRecordThenTheTotalsOfItsCurrency) {
  Start();
  UserData& user = User();
  user.consumeGold = 700;
  user.consumeGem = 80;
  // One reading serves all the cases, because reporting a purchase does not change what the player
  // has spent.
  const double usd = Data::Game().GetConsumeUSDSum();
  struct Case {
    ePriceType type;
    std::vector<std::string> names;
  };
  // The first name follows the record's key even when the price type is gem or cash; the type only
  // picks the total that comes after. Cash has no total of its own and goes straight to the dollar
  // one.
  const Case cases[] = {
      {ePriceType::Gold, {"spend_currency_gold_cardupgrade", "spend_currency_gold_sum", "spend_currency_usd_sum"}},
      {ePriceType::Gem, {"spend_currency_gold_cardupgrade", "spend_currency_gem_sum", "spend_currency_usd_sum"}},
      {ePriceType::Cash, {"spend_currency_gold_cardupgrade", "spend_currency_usd_sum"}},
  };
  for (const Case& c : cases) {
    backend.events.clear();
    LogManager::SendEventPurchaseGoods(Record("LogEvent_Spend_Currency_Gold_CardUpgrade").get(), c.type, 12.5f);
    EXPECT_EQ(Names(), c.names) << int(c.type);
    EXPECT_THAT(OwnParameters(0), ElementsAre(Real("parameter_value", 12.5)));
    // The dollar total is always last, but the number of events is three or two depending on the
    // currency, so the index is taken from the size.
    EXPECT_THAT(OwnParameters(backend.events.size() - 1), ElementsAre(Real("parameter_value", usd)));
  }
  backend.events.clear();
  LogManager::SendEventPurchaseGoods(Record("LogEvent_Spend_Currency_Gold_CardUpgrade").get(), ePriceType::Gold, 1);
  LogManager::SendEventPurchaseGoods(Record("LogEvent_Spend_Currency_Gold_CardUpgrade").get(), ePriceType::Gem, 1);
  // Each call sends three events, so the gold total is at index 1 and the gem total at 3 + 1 = 4.
  // Both carry the player's totals, not the price of 1.
  EXPECT_THAT(OwnParameters(1), ElementsAre(Integer("parameter_value", 700)));
  EXPECT_THAT(OwnParameters(4), ElementsAre(Integer("parameter_value", 80)));
}

TEST_F(LogTest, TheFirstThreeStorePurchasesAreCountedThenOnlyTheRecordGoes) {
  Start();
  Preferences& prefs = engine.prefs();
  // Clears the backend first, so after each call the event indexes refer to that purchase alone
  // and have to be checked before the next one.
  auto purchase = [&](std::string_view product) {
    backend.events.clear();
    std::unique_ptr<LogData> record = Record("LogEvent_Purchase_IAP");
    record->SetName(product);
    LogManager::SendEventPurchaseIAP(record.get());
    return Names();
  };
  EXPECT_THAT(purchase("Starter"), ElementsAre("purchase_iap_count_first", "purchase_iap_Starter"));
  EXPECT_THAT(OwnParameters(0), ElementsAre(Text("product_name", "Starter")));
  EXPECT_EQ(prefs.GetInt("IAPPurchaseCount"), 1);
  EXPECT_THAT(purchase(""), ElementsAre("purchase_iap_count_second", "purchase_iap"));
  // With no product name the count event says "None", while the purchase event simply goes without
  // a suffix.
  EXPECT_THAT(OwnParameters(0), ElementsAre(Text("product_name", "None")));
  EXPECT_THAT(purchase("Gems"), ElementsAre("purchase_iap_count_third", "purchase_iap_Gems"));
  EXPECT_THAT(purchase("Gems"), ElementsAre("purchase_iap_Gems"));
  // Four purchases were made, but the counter stops at 3; it only has to tell the first three
  // apart from later ones.
  EXPECT_EQ(prefs.GetInt("IAPPurchaseCount"), 3);
}

TEST_F(LogTest, TheStorePurchaseCountAdvancesWithLoggingOff) {
  Start();
  GlobalData::Data().IsEventLog = false;
  std::unique_ptr<LogData> record = Record("LogEvent_Purchase_IAP");
  // The record is not used up by sending, so one serves for all three purchases.
  LogManager::SendEventPurchaseIAP(record.get());
  LogManager::SendEventPurchaseIAP(record.get());
  EXPECT_THAT(backend.events, IsEmpty());
  EXPECT_THAT(social.events, IsEmpty());
  // The count is kept in the preferences whether or not anything is sent. The next purchase is
  // therefore reported as the third, and no first or second is sent afterwards.
  EXPECT_EQ(engine.prefs().GetInt("IAPPurchaseCount"), 2);

  GlobalData::Data().IsEventLog = true;
  LogManager::SendEventPurchaseIAP(record.get());
  EXPECT_THAT(Names(), ElementsAre("purchase_iap_count_third", "purchase_iap"));
}

}  // namespace
}  // namespace qm::testing
