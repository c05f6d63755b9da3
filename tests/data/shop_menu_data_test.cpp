/*
 * Checks the shop menus as lists: which entries they hold and in what order, when they refill or
 * re-sort, which entry they offer, and when a purchase counts as owned. Start makes entries from
 * the table rows; a test then moves the clock, edits the profile or buys something, and compares
 * the keys in order. Several queries change the menu they ask: GetCurrentIndex can move the index,
 * and the period menu's GetPurchaseData can reorder its list. The sequence of calls inside a test
 * is therefore part of what is tested.
 */
#include "data/profile_json.h"
#include "progress_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

// Lists the keys in menu order. A null entry shows as "(null)", which keeps it apart from an entry
// whose key is empty.
template <class Menu>
std::vector<std::string> KeysOf(const Menu& menu) {
  std::vector<std::string> keys;
  for (const auto& entry : menu.shopDataList) keys.push_back(entry ? entry->Key : "(null)");
  return keys;
}

TEST_F(ProgressTest, ANewProfilesDailyShopFillsThenStampsAtTheNextRequest) {
  SetClock(At(2027, 1, 2, 9, 0));
  Start();
  ShopMenuDailyData& daily = Data::Game().ShopMenuDailyData();
  EXPECT_TRUE(daily.shopDataList.empty());
  // The list is empty, so this first request fills it, but it counts as a refresh and leaves the
  // time stamp at zero. That is why the manual refresh is not available yet.
  daily.ReflashShopDailyDataList();
  EXPECT_THAT(KeysOf(daily), ElementsAre("Shop_Daily_1", "Shop_Daily_2a", "Shop_Daily_3", "Shop_Daily_4",
                                         "Shop_Daily_5", "Shop_Daily_6"));
  EXPECT_EQ(daily.reflashCount, 1);
  EXPECT_EQ(daily.shopDailyTime.Ticks, 0);
  EXPECT_FALSE(daily.CanReflash());
  // The zero stamp lies days back: the next request refills and stamps.
  daily.ReflashShopDailyDataList();
  // The second request on the same morning stamps the time and sets the count back to 0, which
  // gives the player the manual refresh.
  EXPECT_EQ(daily.shopDailyTime.Ticks, Now().Ticks);
  EXPECT_EQ(daily.reflashCount, 0);
  EXPECT_TRUE(daily.CanReflash());
  // The manual refresh, once per refill.
  daily.ReflashShopDailyDataAll();
  // The manual refresh is spent, and a request at 23:59:59 does not give it back; the one at
  // 00:00:00 does.
  EXPECT_FALSE(daily.CanReflash());
  SetClock(At(2027, 1, 2, 23, 59, 59));
  daily.ReflashShopDailyDataList();
  EXPECT_FALSE(daily.CanReflash());
  SetClock(At(2027, 1, 3, 0, 0, 0));
  daily.ReflashShopDailyDataList();
  EXPECT_TRUE(daily.CanReflash());
}

TEST_F(ProgressTest, TheDailyShopRefreshesItsSlotsAtMidnight) {
  SetClock(At(2027, 1, 2, 12, 0));
  Start();
  ShopMenuDailyData& daily = Data::Game().ShopMenuDailyData();
  // Called twice on purpose: the first call fills the list, and only the second stamps it with
  // today. With the stamp still at zero, the request at 23:59:59 would refill the slots.
  daily.ReflashShopDailyDataList();
  daily.ReflashShopDailyDataList();  // stamped today
  daily.shopDataList[0]->rewardData.isRewarded = true;  // the free slot taken
  // Kept to tell an untouched slot from one rebuilt with equal contents. It is compared only
  // before midnight, while the old slots must still be in the list.
  const ShopDailyData* before = daily.shopDataList[0].get();
  // The free slot is what raises the mark, so taking it clears the mark until the refill.
  EXPECT_EQ(daily.GetNoticeMarkType(), eNoticeMarkType::None);

  SetClock(At(2027, 1, 2, 23, 59, 59));
  daily.ReflashShopDailyDataList();
  EXPECT_EQ(daily.shopDataList[0].get(), before);
  EXPECT_TRUE(daily.shopDataList[0]->rewardData.isRewarded);

  // Midnight itself already belongs to the new day, with no extra second needed.
  SetClock(At(2027, 1, 3, 0, 0, 0));
  daily.ReflashShopDailyDataList();
  ASSERT_EQ(daily.shopDataList.size(), 6u);
  EXPECT_FALSE(daily.shopDataList[0]->rewardData.isRewarded);
  EXPECT_EQ(daily.shopDailyTime.Ticks, At(2027, 1, 3).Ticks);
  EXPECT_EQ(daily.GetNoticeMarkType(), eNoticeMarkType::Notice);
}

TEST_F(ProgressTest, ADailySlotTakesTheCandidateOfTheBestArena) {
  Start();
  ShopMenuDailyData& daily = Data::Game().ShopMenuDailyData();
  const std::pair<int, std::string> cases[] = {
      {1, "Shop_Daily_2a"},  // the last candidate needs arena 3: the one of arena 1
      {2, "Shop_Daily_2b"},  // no candidate of arena 2: the last one
      {3, "Shop_Daily_2b"},
  };
  for (const auto& [arena, key] : cases) {
    User().bestArena = arena;
    // Rolls all the slots again whatever the time, so one test can go through three arenas without
    // moving the clock.
    daily.ReflashShopDailyDataAll();
    EXPECT_EQ(daily.shopDataList[1]->Key, key) << "arena " << arena;
  }
}

TEST_F(ProgressTest, ASlotWithoutRowsLeavesTheOtherSlotsAtTheirPlaces) {
  // The second argument names rows to leave out of the table, which leaves the third slot without
  // a candidate.
  LoadWith([](TableAsset&) {}, {"Shop_Daily_3"});
  Start();
  ShopMenuDailyData& daily = Data::Game().ShopMenuDailyData();
  daily.ReflashShopDailyDataAll();
  // The gap is filled by an entry with an empty key, not by a null and not by closing up. Slots
  // are read by position, so a shorter list would shift slots 4 to 6 by one.
  EXPECT_THAT(KeysOf(daily), ElementsAre("Shop_Daily_1", "Shop_Daily_2a", "", "Shop_Daily_4", "Shop_Daily_5",
                                         "Shop_Daily_6"));
  EXPECT_FALSE(daily.shopDataList[2]->CanPurchase());
  EXPECT_EQ(daily.shopDataList[2]->rewardData.rewardType, eRewardType::None);
  EXPECT_EQ(daily.GetNoticeMarkType(), eNoticeMarkType::Notice);  // the free slot still counts
}

TEST_F(ProgressTest, ArenaPackagesAreBrowsedOneAtATime) {
  Start();
  ShopMenuArenaPackageData& menu = Data::Game().ShopMenuArenaPackageData;
  // -1 means that nothing has been looked at yet; the next call settles on the first package that
  // can be bought.
  EXPECT_EQ(menu.index, -1);
  EXPECT_EQ(menu.GetCurrentIndex(), 0);
  EXPECT_EQ(menu.GetPurchaseData()->Key, "Shop_Arena_1");
  EXPECT_FALSE(menu.IsNextPurchaseData());  // the second needs arena 2
  EXPECT_FALSE(menu.IsPrevPurchaseData());
  // The second package becomes reachable at once, and the index stays at 0 until SetNextIndex
  // moves it.
  User().bestArena = 2;
  EXPECT_TRUE(menu.IsNextPurchaseData());
  menu.SetNextIndex();
  EXPECT_EQ(menu.GetPurchaseData()->Key, "Shop_Arena_2");
  EXPECT_TRUE(menu.IsPrevPurchaseData());
  // Past the end the index falls back to the first position that offers one.
  menu.SetNextIndex();
  // With two packages, the step from index 1 leads to 2, which does not exist, so the search
  // starts over and finds 0.
  EXPECT_EQ(menu.GetCurrentIndex(), 0);
  menu.GetPurchaseData()->OnPurchase();
  // Package 0 is bought out, so the index moves on to 1 by itself, without SetNextIndex.
  EXPECT_EQ(menu.GetCurrentIndex(), 1);
  menu.GetPurchaseData()->OnPurchase();
  // Nothing left: the index stays where it was and nothing is offered.
  EXPECT_EQ(menu.GetCurrentIndex(), 1);
  EXPECT_EQ(menu.GetPurchaseData(), nullptr);
  EXPECT_FALSE(menu.CanPurchase());
}

TEST_F(ProgressTest, APassPackageBoughtMakesThePremiumPassUntilTheSeasonStarts) {
  Start();
  GameData& game = Data::Game();
  ShopMenuBattlePassPackageData& menu = game.ShopMenuBattlePassData();
  EXPECT_FALSE(menu.IsPurchased());
  EXPECT_EQ(menu.GetPurchaseData()->Key, "Shop_BattlePass_1");
  // A single purchase reaches the row's count. From then on the menu is purchased and has nothing
  // left to offer.
  menu.GetPurchaseData()->OnPurchase();
  EXPECT_TRUE(menu.IsPurchased());
  EXPECT_TRUE(game.IsBattlePassPurchased());
  EXPECT_EQ(menu.GetPurchaseData(), nullptr);
  // The PvP pass is a separate product, so buying this one must not unlock it.
  EXPECT_FALSE(game.IsPvPBattlePassPurchased());
  // A new season clears the purchase, so the same package is on offer again.
  User().StartSeason();
  EXPECT_FALSE(menu.IsPurchased());
  EXPECT_EQ(menu.GetPurchaseData()->Key, "Shop_BattlePass_1");
}

TEST_F(ProgressTest, AnEmptyMenuSellsNothing) {
  LoadWith([](TableAsset&) {}, {"Shop_Gold_1", "Shop_NoAds_1", "Shop_BattlePass_1"});
  Start();
  GameData& game = Data::Game();
  EXPECT_FALSE(game.ShopMenuGoldData.CanPurchase());
  // With no entries there is nothing left to buy, so an empty menu counts as purchased although it
  // can't sell. Ownership must not be read from this alone, which is why the no-ads menu and the
  // battle pass answer false when empty.
  EXPECT_TRUE(game.ShopMenuGoldData.IsPurchased());
  EXPECT_EQ(game.ShopMenuGoldData.GetPurchaseData(), nullptr);
  EXPECT_EQ(game.ShopMenuBattlePassData().GetPurchaseData(), nullptr);
  EXPECT_FALSE(game.IsBattlePassPurchased());
  // An empty no-ads menu gives nothing away.
  EXPECT_FALSE(game.ShopMenuNoAdsPackageData().IsPurchased());
  EXPECT_FALSE(game.HasReward(eRewardType::NoAds));
  EXPECT_EQ(game.ShopMenuPigBankeData().GetShopData()->Key, "Shop_PigBank_1");
}

TEST_F(ProgressTest, StartAppendsNewRowsAndKeepsSavedCounters) {
  Start();
  GameData& game = Data::Game();
  // Two tickets bought before saving; the count has to survive the reload.
  game.ShopMenuPvPTicketData().Find("Shop_PvPTicket_1")->userPurchaseCount = 2;
  auto gone = std::make_unique<ShopGemData>();
  gone->Key = "Shop_GemGone";
  gone->purchaseCount = 3;
  // An entry whose row is not in the table, placed first to show that the saved order is kept too.
  game.ShopMenuGemData().shopDataList.insert(game.ShopMenuGemData().shopDataList.begin(), std::move(gone));
  const std::string saved = WriteProfileJson(User());

  LoadWith([](TableAsset& asset) {
    asset.Row("Shop_Gem_2", "Shop", R"("shop_type": "Gem", "price_type": "Cash", "gift_key_list": ["Gift_Gem"])");
  });
  // The order matters: new game data, then the saved profile, then OnStart, which compares the
  // saved lists with the table and appends what they lack.
  Data::NewGameData();
  auto user = std::make_unique<UserData>();
  // Fatal, because with an unread profile the later checks would describe an empty user.
  ASSERT_TRUE(ReadProfileJson(ParseJson(saved).value, *user));
  Data::Game().SetUser(std::move(user));
  Data::Game().OnStart();
  // Saved entries keep their places, the one without a row included. Shop_Gem_1 is not added
  // twice, and the new Shop_Gem_2 goes to the end with a count of 0.
  EXPECT_THAT(KeysOf(User().shopMenuGemData), ElementsAre("Shop_GemGone", "Shop_Gem_1", "Shop_Gem_2"));
  EXPECT_EQ(User().shopMenuGemData.Find("Shop_GemGone")->purchaseCount, 3);
  EXPECT_EQ(User().shopMenuGemData.Find("Shop_Gem_2")->purchaseCount, 0);
  EXPECT_EQ(User().shopMenuPvPTicketData.Find("Shop_PvPTicket_1")->userPurchaseCount, 2);
  // Unsaved menus are made anew, once per row.
  EXPECT_THAT(KeysOf(Data::Game().ShopMenuArenaPackageData), ElementsAre("Shop_Arena_1", "Shop_Arena_2"));
}

TEST_F(ProgressTest, BoostersAndNoAdsAreOwnedOnlyOnceTheirPurchaseCountIsReached) {
  SetClock(At(2027, 1, 2, 10, 0));
  Start();
  GameData& game = Data::Game();
  ShopMenuGrowthBoosterPackageData& boosters = game.ShopMenuGrowthBoosterPackageData();
  // None bought yet. The trophy booster needs arena 2 and cannot be bought
  // now; that does not make it owned.
  EXPECT_FALSE(boosters.GetProduct(eRewardType::TrophyBooster)->CanPurchase());
  // Neither being unable to buy (the trophy booster) nor being able to (the exp booster) makes a
  // type owned.
  for (eRewardType type : {eRewardType::ExpBooster, eRewardType::TrophyBooster, eRewardType::CardPackBooster,
                           eRewardType::TrophyTradeBooster, eRewardType::NoAds}) {
    EXPECT_FALSE(game.HasReward(type)) << int(type);
  }
  EXPECT_EQ(boosters.GetPurchaseCount(), 2);  // exp and card-pack; the trade booster is not counted
  // The card-pack booster's one-day window opens now and ends at midnight unbought.
  SetClock(At(2027, 1, 3, 0, 0, 1));
  EXPECT_FALSE(boosters.GetProduct(eRewardType::CardPackBooster)->CanPurchase());
  EXPECT_FALSE(game.HasReward(eRewardType::CardPackBooster));
  // Down from 2, since the card-pack booster's window is over and only the exp booster can still
  // be bought.
  EXPECT_EQ(boosters.GetPurchaseCount(), 1);

  // One purchase reaches the exp booster's count, which makes it owned; the others stay as they
  // were.
  boosters.GetProduct(eRewardType::ExpBooster)->OnPurchase();
  EXPECT_TRUE(game.HasReward(eRewardType::ExpBooster));
  EXPECT_FALSE(game.HasReward(eRewardType::TrophyBooster));
  game.ShopMenuNoAdsPackageData().Find("Shop_NoAds_1")->OnPurchase();
  EXPECT_TRUE(game.HasReward(eRewardType::NoAds));
  EXPECT_FALSE(game.HasReward(eRewardType::Gold));
}

TEST_F(ProgressTest, PeriodPackagesPutABuyableOneOfHighPriorityFirst) {
  Start();
  ShopMenuPeriodPackageData& menu = Data::Game().ShopMenuPeriodPackageData();
  EXPECT_EQ(menu.GetPurchaseData()->Key, "Shop_Period_1");  // the first can be bought: no change
  menu.GetPurchaseData()->OnPurchase();
  // Shop_Period_1 can no longer be bought, so the call moves the other package to the front of the
  // list itself, not just of a copy, as the next check shows.
  EXPECT_EQ(menu.GetPurchaseData()->Key, "Shop_Period_2");
  EXPECT_THAT(KeysOf(menu), ElementsAre("Shop_Period_2", "Shop_Period_1"));
  menu.GetPurchaseData()->OnPurchase();
  // None can be bought: the higher priority first, though it cannot be bought.
  ShopPeriodPackageData* first = menu.GetPurchaseData();
  EXPECT_EQ(first->Key, "Shop_Period_2");
  EXPECT_FALSE(first->CanPurchase());
}

TEST_F(ProgressTest, PersonalOffersResortAfterADayBoundaryAndListByPriceType) {
  SetClock(At(2027, 1, 2, 10, 0));
  Start();
  ShopMenuPersonalPackageData& menu = Data::Game().ShopMenuPersonalPackageData();
  // The order of the table rows; nothing has been sorted yet.
  EXPECT_THAT(KeysOf(menu), ElementsAre("Shop_Personal_1", "Shop_Personal_2"));
  User().gem = 2000;  // both can be bought: the higher priority first
  menu.ReflashShopPersonalDataList();
  EXPECT_THAT(KeysOf(menu), ElementsAre("Shop_Personal_2", "Shop_Personal_1"));
  EXPECT_EQ(menu.shopPersonalTime.Ticks, Now().Ticks);
  // The same day: no re-sort.
  User().gem = 0;
  // Without gems the second offer can't be bought, yet the order stays, because the list was
  // already stamped today.
  menu.ReflashShopPersonalDataList();
  EXPECT_THAT(KeysOf(menu), ElementsAre("Shop_Personal_2", "Shop_Personal_1"));
  SetClock(At(2027, 1, 3, 8, 0));
  // A new day, so the list is sorted again: the offer that can be bought now comes before the one
  // with the higher priority.
  menu.ReflashShopPersonalDataList();
  EXPECT_THAT(KeysOf(menu), ElementsAre("Shop_Personal_1", "Shop_Personal_2"));
  // The result refers to the menu's own cachedList, so read it before asking for another price
  // type.
  const std::vector<ShopPersonalPackageData*>& cash = menu.GetPurchaseListWithPriceType(ePriceType::Cash);
  ASSERT_EQ(cash.size(), 1u);
  EXPECT_EQ(cash[0]->Key, "Shop_Personal_1");
  EXPECT_TRUE(menu.GetPurchaseListWithPriceType(ePriceType::Gem).empty());  // the gem offer's condition fails
  EXPECT_EQ(&menu.GetPurchaseListWithPriceType(ePriceType::Cash), &menu.cachedList);
}

}  // namespace
}  // namespace qm::testing
