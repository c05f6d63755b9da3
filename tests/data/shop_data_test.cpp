/*
 * Checks single shop entries: the reward a daily slot rolls, how the piggy bank fills, and what
 * makes an entry sellable or not (sale window, purchase count, arena, player condition, missing
 * row). A test starts the game data, changes the profile, an entry or the clock, and then asks the
 * same entry again, so the answers have to come from the current state. The game data, the user
 * and the clock are shared, and a test that depends on dates sets the clock before Start. Random
 * rolls are repeated, because a single one could pass by luck.
 */
#include <cmath>

#include "progress_fixture.h"

namespace qm::testing {
namespace {

// Reports a missing key by name. It uses EXPECT because a fatal gtest assertion can't stand in a
// function that returns a value, so after a failed lookup the null pointer still reaches the
// caller.
template <class Menu>
auto* Entry(Menu& menu, const std::string& key) {
  auto* entry = menu.Find(key);
  EXPECT_NE(entry, nullptr) << key;
  return entry;
}

TEST_F(ProgressTest, TheFreeDailySlotTruncatesItsRangeAndOtherSlotsKeepTheirFraction) {
  Start();
  // At level 1 the town is locked: every slot takes the first gift of its row.
  ASSERT_TRUE(Data::Game().IsLockContents(eLockContentsType::TavredelTab));
  // A single gem roll may happen to be whole, so one fraction anywhere in the 20 refreshes is
  // enough.
  bool fraction = false;
  for (int i = 0; i < 20; ++i) {
    ShopMenuDailyData& daily = Data::Game().ShopMenuDailyData();
    daily.ReflashShopDailyDataAll();
    // Fatal, since the slots are then read by position, up to index 4.
    ASSERT_EQ(daily.shopDataList.size(), 6u);
    const RewardData& free = daily.shopDataList[0]->rewardData;
    EXPECT_EQ(free.rewardType, eRewardType::Gem);  // the row's first gift even though it lists two
    EXPECT_GE(free.amount, 10);
    // The free slot ends at 19 while the gem slot below may reach 20: whole amounts here run from
    // 10 to 19, and 20 itself is not drawn.
    EXPECT_LE(free.amount, 19);
    EXPECT_EQ(free.amount, std::trunc(free.amount));
    EXPECT_EQ(free.conditionMask, eRewardCondition::Arena);
    const RewardData& gems = daily.shopDataList[4]->rewardData;
    EXPECT_GE(gems.amount, 10);
    EXPECT_LE(gems.amount, 20);
    fraction |= gems.amount != std::trunc(gems.amount);
  }
  EXPECT_TRUE(fraction);
}

TEST_F(ProgressTest, AnOpenTownLetsTheFreeSlotDrawAnyGiftOfItsRow) {
  Start();
  User().level = 2;  // the town opens
  // Each flag records that a gift type was seen at least once in 30 draws. With the town locked
  // only the row's first gift, the gem, would turn up and gold would stay false.
  bool gold = false, gem = false;
  for (int i = 0; i < 30; ++i) {
    // Built straight from its key, without the menu, so every pass is a fresh roll of the same
    // row.
    ShopDailyData slot("Shop_Daily_1");
    const RewardData& reward = slot.rewardData;
    // The arena's gold is 101 here, so a draw of 1 gives 1 x 101 = 101 and a draw of 2 gives 2 x
    // 101 = 202. The gem gift is not scaled, so its amount is left unchecked.
    if (reward.rewardType == eRewardType::Gold) {
      gold = true;
      // A gold-rate gift draws 1 or 2 from its range, then scales by the arena's gold.
      EXPECT_TRUE(reward.amount == 101 || reward.amount == 202) << reward.amount;
    }
    gem |= reward.rewardType == eRewardType::Gem;
  }
  EXPECT_TRUE(gold);
  EXPECT_TRUE(gem);
}

TEST_F(ProgressTest, TwoBundleSlotsNeverOfferTheSameCard) {
  Start();
  // Two unrelated draws would often differ anyway, so the refresh is repeated 30 times to make a
  // clash likely to show.
  for (int i = 0; i < 30; ++i) {
    ShopMenuDailyData& daily = Data::Game().ShopMenuDailyData();
    daily.ReflashShopDailyDataAll();
    const RewardData& second = daily.shopDataList[1]->rewardData;
    const RewardData& third = daily.shopDataList[2]->rewardData;
    // A bundle slot offers the first card of its expansion, with the slot's amount rounded.
    ASSERT_EQ(second.rewardType, eRewardType::Card);
    // Fatal like the check before it: comparing keys means nothing unless both slots hold a card.
    ASSERT_EQ(third.rewardType, eRewardType::Card);
    EXPECT_NE(second.key, third.key);
    EXPECT_EQ(second.amount, std::nearbyint(second.amount));
    EXPECT_GE(second.amount, 10);
    EXPECT_LE(second.amount, 20);
    // The artifact choice takes no filter: still a rune of the bundle.
    EXPECT_EQ(daily.shopDataList[5]->rewardData.rewardType, eRewardType::Artifact);
  }
}

TEST_F(ProgressTest, ThePiggyBankGrowsWithEachPurchaseUpToTheLimit) {
  Start();
  ShopPigBankData* bank = Data::Game().ShopMenuPigBankeData().GetShopData();
  ASSERT_NE(bank, nullptr);
  EXPECT_FALSE(bank->CanPurchase());  // empty
  // The capacity before each purchase: 1000, then 500 more per purchase, until the limit of 2000
  // holds it. The fourth round repeats 2000 to show that the growth has stopped.
  const int capacities[] = {1000, 1500, 2000, 2000};
  for (int purchases = 0; purchases < 4; ++purchases) {
    // 5000 is more than any of the capacities, so the bank fills to the brim and the rest is
    // dropped.
    bank->AddGold(5000);
    EXPECT_EQ(bank->gold, capacities[purchases]) << purchases << " purchases";
    EXPECT_TRUE(bank->IsMaxGold());
    EXPECT_TRUE(bank->CanPurchase());
    // A purchase empties the bank and raises the count, and the next round's capacity follows from
    // that count.
    bank->OnPurchase();
    EXPECT_EQ(bank->gold, 0);
    EXPECT_EQ(bank->purchageCount, purchases + 1);
  }
  // 10 gold against a capacity of 2000 leaves the bank far from full.
  bank->AddGold(10);
  EXPECT_FALSE(bank->IsMaxGold());
}

// The window covers calendar days, not hours: opened on 5 January at 15:00, it lasts through the
// 5th, 6th and 7th and ends at 00:00 on the 8th, 57 hours later rather than 72.
TEST_F(ProgressTest, ASaleWindowOpensAtTheFirstCheckAndEndsAtAMidnight) {
  SetClock(At(2027, 1, 5, 15, 0));
  Start();
  ShopPeriodPackageData* package = Entry(Data::Game().ShopMenuPeriodPackageData(), "Shop_Period_1");
  EXPECT_EQ(package->startTime.Ticks, 0);
  // This query has a side effect: the first call stamps startTime, so the order of these three
  // checks matters.
  EXPECT_TRUE(package->CanPurchase());
  EXPECT_EQ(package->startTime.Ticks, At(2027, 1, 5, 15, 0).Ticks);  // the window opened now
  const std::pair<DateTime, bool> checks[] = {
      {At(2027, 1, 6, 9, 0), true},
      {At(2027, 1, 7, 23, 59, 59), true},
      {At(2027, 1, 8, 0, 0, 0), true},  // nothing of the window is left, nothing is past it
      {At(2027, 1, 8, 0, 0, 1), false},
      {At(2027, 2, 1), false},
  };
  for (const auto& [moment, open] : checks) {
    // Moments only move forward, and the entry is never purchased, so a refusal can come only from
    // the window having ended.
    SetClock(moment);
    EXPECT_EQ(package->CanPurchase(), open) << moment.ToString();
  }
  EXPECT_EQ(package->startTime.Ticks, At(2027, 1, 5, 15, 0).Ticks);  // it never reopens
}

TEST_F(ProgressTest, PackagesStopSellingAtTheirPurchaseCountAndBelowTheirArena) {
  Start();
  GameData& game = Data::Game();
  ShopArenaPackageData* first = Entry(game.ShopMenuArenaPackageData, "Shop_Arena_1");
  ShopArenaPackageData* second = Entry(game.ShopMenuArenaPackageData, "Shop_Arena_2");
  EXPECT_TRUE(first->CanPurchase());
  // One purchase uses up the row's purchase count, which closes the entry although its arena
  // condition still holds.
  first->OnPurchase();
  EXPECT_FALSE(first->CanPurchaseCount());
  EXPECT_FALSE(first->CanPurchase());
  EXPECT_FALSE(second->CanPurchaseArena());
  EXPECT_FALSE(second->CanPurchase());
  // No refresh is needed after raising the best arena; the next query already sees it.
  User().bestArena = 2;
  EXPECT_TRUE(second->CanPurchase());
  // A gem pack sells without a limit; only its first purchase is special.
  ShopGemData* gems = Entry(User().shopMenuGemData, "Shop_Gem_1");
  EXPECT_TRUE(gems->IsFirstPurchase());
  gems->OnPurchase();
  EXPECT_FALSE(gems->IsFirstPurchase());
  EXPECT_TRUE(gems->CanPurchase());
}

// Whole days are counted, not 48 hours: bought on the 10th at 20:00, the offer is back at 00:00 on
// the 12th, only 28 hours later.
TEST_F(ProgressTest, APersonalOfferCoolsDownForWholeDaysAndNeedsItsCondition) {
  SetClock(At(2027, 1, 10, 20, 0));
  Start();
  ShopPersonalPackageData* offer = Entry(User().shopMenuPersonalPackageData, "Shop_Personal_1");
  EXPECT_TRUE(offer->CanPurchase());
  offer->OnPurchase();
  EXPECT_EQ(offer->userPurchaseCount, 1);
  const std::pair<DateTime, bool> checks[] = {
      {At(2027, 1, 10, 23, 0), false},  // day D
      {At(2027, 1, 11, 12, 0), false},  // day D + 1
      {At(2027, 1, 12, 0, 0), true},    // day D + 2
  };
  for (const auto& [moment, open] : checks) {
    SetClock(moment);
    EXPECT_EQ(offer->CanPurchase(), open) << moment.ToString();
  }
  // Gold held above the row's bound.
  User().gold = 5001;
  // The upper bound is inclusive: 5001 gold is refused and 5000 is accepted.
  EXPECT_FALSE(offer->CanPurchase());
  User().gold = 5000;
  EXPECT_TRUE(offer->CanPurchase());
  // The window always stands open until the next midnight.
  EXPECT_TRUE(offer->IsPurchaseTime());
  // The loop left the clock at exactly 00:00 on 12 January, so the next midnight is one full day
  // away.
  EXPECT_EQ(offer->GetRemainTime().Ticks, TimeSpan::Of(1, 0, 0, 0).Ticks);
}

TEST_F(ProgressTest, PersonalConditionsOnThePlayersState) {
  // The extra rows have to be loaded before Start, which makes the menu entries that the lookups
  // below rely on.
  LoadWith([](TableAsset& asset) {
    auto personal = [&](const std::string& key, const std::string& columns) {
      asset.Row(key, "Shop", R"("shop_type": "PersonalPackage", "price_type": "Cash", )" + columns);
    };
    personal("Shop_Rate", R"("condition_type": "GoodsConsumeRate", "condition_min": 0, "condition_max": 0.5)");
    personal("Shop_Mastery", R"("condition_type": "Mastery", "condition_min": 0.5, "condition_max": 1)");
    personal("Shop_Card", R"("condition_type": "CardPossess", "condition_key": "Card_201")");
    personal("Shop_Rune", R"("condition_type": "RunePossess", "condition_key": "Rune_Lucky")");
    personal("Shop_Cash", R"("condition_type": "CashConsume", "condition_min": 10, "condition_max": 100)");
  });
  Start();
  UserData& user = User();
  // Dereferences Find without a check, so it is meant only for the keys added above.
  auto holds = [&](const std::string& key) { return user.shopMenuPersonalPackageData.Find(key)->CheckPurchaseAll(); };
  // Clears all four counters, so that the rates below depend only on the numbers set here.
  user.gainGold = user.consumeGold = user.gainGem = user.consumeGem = 0;
  EXPECT_TRUE(holds("Shop_Rate"));  // nothing spent: 0
  user.consumeGold = 100;           // spent without gains: infinite
  EXPECT_FALSE(holds("Shop_Rate"));
  user.gainGold = 400;
  user.consumeGem = 10;
  user.gainGem = 40;  // (0.25 + 0.25) / 2
  EXPECT_TRUE(holds("Shop_Rate"));
  user.playCount = 0;
  user.win = 0;
  // With no games played the win rate counts as too low for the minimum of 0.5, rather than as a
  // match.
  EXPECT_FALSE(holds("Shop_Mastery"));
  // 3 wins in 4 games give 0.75, inside the row's 0.5 to 1.
  user.playCount = 4;
  user.win = 3;
  EXPECT_TRUE(holds("Shop_Mastery"));
  EXPECT_FALSE(holds("Shop_Card"));
  EXPECT_FALSE(holds("Shop_Rune"));
  RewardData card(eRewardType::Card, 2, "Card_201");
  Data::Game().AddReward(card);
  EXPECT_TRUE(holds("Shop_Card"));
  user.AddArtifact("Rune_Lucky");
  EXPECT_TRUE(holds("Shop_Rune"));
  // The lower bound is inclusive: 9.99 falls short of 10, and exactly 10 passes.
  user.consumeCash = 9.99f;
  EXPECT_FALSE(holds("Shop_Cash"));
  user.consumeCash = 10;
  EXPECT_TRUE(holds("Shop_Cash"));
}

TEST_F(ProgressTest, PvPTicketsSoldOutComeBackAtTheFirstRefreshAfterMidnight) {
  SetClock(At(2027, 1, 3, 10, 0));
  Start();
  ShopMenuPvPTicketData& menu = User().shopMenuPvPTicketData;
  ShopPvPTicketData* tickets = Entry(menu, "Shop_PvPTicket_1");
  menu.ReflashShopDataList();  // a new entry's zero stamp counts as a day ago
  EXPECT_EQ(tickets->purchaseTime.Ticks, Now().Ticks);
  tickets->OnPurchase();
  // The second purchase reaches the daily limit and sells the tickets out.
  tickets->OnPurchase();
  EXPECT_FALSE(tickets->CanPurchase());
  // A refresh on the same day, even one second before midnight, must leave the count alone.
  SetClock(At(2027, 1, 3, 23, 59, 59));
  menu.ReflashShopDataList();
  EXPECT_FALSE(tickets->CanPurchase());
  SetClock(At(2027, 1, 4, 0, 0, 1));
  EXPECT_FALSE(tickets->CanPurchase());  // until the refresh
  // Only the refresh clears the count; CanPurchase by itself never notices the new day.
  menu.ReflashShopDataList();
  EXPECT_TRUE(tickets->CanPurchase());
  EXPECT_EQ(tickets->userPurchaseCount, 0);
}

TEST_F(ProgressTest, ScrollsNeedTheSkinWorkshopAndBoxesAlwaysSell) {
  Start();
  GameData& game = Data::Game();
  ShopData* scrolls = Entry(game.ShopMenuScrollData, "Shop_Scroll_1");
  EXPECT_FALSE(scrolls->CanPurchase());
  // Setting the flag is enough to open the scrolls: the entry looks at the workshop on every
  // query.
  game.BuildingSkinData()->isExist = true;
  EXPECT_TRUE(scrolls->CanPurchase());
  EXPECT_TRUE(Entry(game.ShopMenuCardBoxData, "Shop_CardBox_1")->CanPurchase());
  EXPECT_TRUE(Entry(game.ShopMenuGoldData, "Shop_Gold_1")->CanPurchase());
  EXPECT_TRUE(game.ShopMenuRuneBoxData.shopDataList.empty());
}

TEST_F(ProgressTest, AnEntryWhoseRowLeftTheTableSellsNothingAndBreaksNoQuery) {
  Start();
  UserData& user = User();
  auto gone = std::make_unique<ShopBattlePassPackageData>();
  gone->Key = "Shop_Gone";
  gone->userPurchaseCount = 5;
  // Put at the front, so a walk through the menu meets the entry without a row before the real
  // pass. The pointer was moved into the list, hence the lookup by key that follows.
  user.shopMenuBattlePassData.shopDataList.insert(user.shopMenuBattlePassData.shopDataList.begin(), std::move(gone));
  ShopBattlePassPackageData* orphan = user.shopMenuBattlePassData.Find("Shop_Gone");
  EXPECT_EQ(orphan->TableShopData(), nullptr);
  EXPECT_FALSE(orphan->CanPurchase());
  EXPECT_FALSE(orphan->IsPurchaseTime());
  // Its count is unknown, so it does not make the pass bought.
  EXPECT_FALSE(Data::Game().IsBattlePassPurchased());
  // The real pass behind the orphan is still unbought, so the menu as a whole can sell.
  EXPECT_TRUE(user.shopMenuBattlePassData.CanPurchase());

  auto goneSlot = std::make_unique<ShopDailyData>();
  goneSlot->Key = "Shop_Gone";
  user.shopMenuDailyData.shopDataList.push_back(std::move(goneSlot));
  EXPECT_EQ(user.shopMenuDailyData.shopDataList.back()->GetNoticeMarkType(), eNoticeMarkType::None);
  EXPECT_FALSE(user.shopMenuDailyData.shopDataList.back()->CanPurchase());
}

TEST_F(ProgressTest, GrowthBoostersKnowWhichBoosterTheyGive) {
  Start();
  ShopMenuGrowthBoosterPackageData& boosters = User().shopMenuGrowthBoosterPackageData;
  EXPECT_EQ(boosters.GetProduct(eRewardType::ExpBooster)->Key, "Shop_Booster_Exp");
  EXPECT_EQ(boosters.GetProduct(eRewardType::TrophyTradeBooster)->Key, "Shop_Booster_Trade");
  // Null means that no booster package gives this type, so callers must check before using the
  // result.
  EXPECT_EQ(boosters.GetProduct(eRewardType::NoAds), nullptr);
  EXPECT_TRUE(boosters.GetProduct(eRewardType::CardPackBooster)->IsRewardType(eRewardType::CardPackBooster));
  EXPECT_FALSE(boosters.GetProduct(eRewardType::CardPackBooster)->IsRewardType(eRewardType::ExpBooster));
}

}  // namespace
}  // namespace qm::testing
