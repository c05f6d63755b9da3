/*
 * Covers the shop side of GameData: finding rows by store product, restoring purchases and valuing
 * amounts in dollars. A restore goes from the product id to its package, grants the gifts through
 * the reward path that the fixture's recorder watches, and leaves a mark in the saved profile that
 * stops a second grant. The menus' purchase counts are a separate matter, since the arena package
 * count does not survive a restart.
 */
#include "data/profile_json.h"
#include "progress_fixture.h"

namespace qm::testing {
namespace {

TEST_F(ProgressTest, ShopRowsAreFoundByTheirStoreProduct) {
  EXPECT_EQ(GameData::GetShopKeyWithInAppID("InAppNonConsumableArenaPackage_1"), "Shop_Arena_1");
  EXPECT_EQ(GameData::GetShopKeyWithInAppID("InAppConsumableGem_1"), "Shop_Gem_1");
  EXPECT_EQ(GameData::GetShopKeyWithInAppID("InAppUnknown"), "");
  // An empty id is a miss like an unknown one, and a miss gives an empty key.
  EXPECT_EQ(GameData::GetShopKeyWithInAppID(""), "");
}

TEST_F(ProgressTest, OnlyPackagesAreRestoredAndEachGiftAsItsOwnBatch) {
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  // The new profile already owns gems and gold, so grants are measured against these values.
  const int gem = user.gem, gold = user.gold;
  game.OnRestoreProduct("InAppUnknown");
  game.OnRestoreProduct("InAppConsumableGem_1");  // a gem pack is no package
  EXPECT_EQ(user.gem, gem);
  EXPECT_TRUE(recorder.rewards.empty());

  // Gifts of 1.9 and 2: the integer parts, condition and timing none.
  game.OnRestoreProduct("InAppNonConsumableArenaPackage_1");
  EXPECT_EQ(user.gem, gem + 1);
  EXPECT_EQ(user.gold, gold + 2);
  EXPECT_EQ(game.ShopMenuArenaPackageData.Find("Shop_Arena_1")->userPurchaseCount, 1);
  ASSERT_EQ(recorder.rewards.size(), 2u);

  // A box gift grants its contents.
  recorder.rewards.clear();
  user.bestArena = 2;
  game.OnRestoreProduct("InAppNonConsumableArenaPackage_2");
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(recorder.rewards.empty());
  for (const RecordedReward& reward : recorder.rewards) EXPECT_NE(reward.type, eRewardType::WoodBox);
}

TEST_F(ProgressTest, ARestoredOneTimePackageIsGrantedOnceAcrossRestoresRestartsAndSeasons) {
  Start();
  GameData& game = Data::Game();
  const int gem = User().gem;
  game.OnRestoreProduct("InAppNonConsumableArenaPackage_1");
  game.OnRestoreProduct("InAppNonConsumableArenaPackage_1");
  EXPECT_EQ(User().gem, gem + 1);

  // The arena package menu is not saved: after a restart its count is 0 again.
  const std::string saved = WriteProfileJson(User());
  // The live game object is replaced here, so the reference game taken above must not be used any
  // more.
  Data::NewGameData();
  auto user = std::make_unique<UserData>();
  ASSERT_TRUE(ReadProfileJson(ParseJson(saved).value, *user));
  // The profile is handed over first, then OnStart builds the runtime state from it.
  Data::Game().SetUser(std::move(user));
  Data::Game().OnStart();
  EXPECT_EQ(Data::Game().ShopMenuArenaPackageData.Find("Shop_Arena_1")->userPurchaseCount, 0);
  Data::Game().OnRestoreProduct("InAppNonConsumableArenaPackage_1");
  // The count reads 0, yet nothing is granted: the block comes from the saved profile, not from
  // the menu.
  EXPECT_EQ(User().gem, gem + 1);

  // The premium pass: restored once a season; a later season's restore is a new store transaction.
  GameData& again = Data::Game();
  again.OnRestoreProduct("InAppConsumableBattlePass_1");
  EXPECT_TRUE(again.IsBattlePassPurchased());
  // Taken after the first pass restore. The final check of afterPass + 50 therefore also proves
  // that the second restore in the same season added nothing.
  const int afterPass = User().gem;
  again.OnRestoreProduct("InAppConsumableBattlePass_1");
  SetClock(At(2027, 3, 1));
  ASSERT_TRUE(User().IsSeasonOut());
  // Starting the new season clears the pass purchase, which lets the same product be granted once
  // more.
  User().StartSeason();
  EXPECT_FALSE(again.IsBattlePassPurchased());
  again.OnRestoreProduct("InAppConsumableBattlePass_1");
  EXPECT_EQ(User().gem, afterPass + 50);
  EXPECT_TRUE(again.IsBattlePassPurchased());
}

TEST_F(ProgressTest, AOneTimePackageBoughtIsNotGrantedAgainByARestore) {
  Start();
  GameData& game = Data::Game();
  game.ShopMenuNoAdsPackageData().Find("Shop_NoAds_1")->OnPurchase();
  EXPECT_EQ(User().purchasedProductList, std::vector<std::string>{"InAppNonConsumableNoAds_1"});
  // Drops whatever the purchase itself granted, so only the restore is measured.
  recorder.rewards.clear();
  game.OnRestoreProduct("InAppNonConsumableNoAds_1");
  EXPECT_TRUE(recorder.rewards.empty());
  EXPECT_EQ(game.ShopMenuNoAdsPackageData().Find("Shop_NoAds_1")->userPurchaseCount, 1);
}

TEST_F(ProgressTest, ARestoredPersonalOfferStartsItsCoolDown) {
  SetClock(At(2027, 1, 4, 12, 0));
  Start();
  GameData& game = Data::Game();
  game.OnRestoreProduct("InAppConsumablePersonal_1");
  ShopPersonalPackageData* offer = game.ShopMenuPersonalPackageData().Find("Shop_Personal_1");
  // The cool-down starts at the moment of the restore, as the offer can be bought again only after
  // a wait.
  EXPECT_EQ(offer->purchaseCoolTime.Ticks, Now().Ticks);
  EXPECT_FALSE(offer->CanPurchase());
}

TEST_F(ProgressTest, DollarWorthOfPriceTypesAndTotals) {
  struct Case {
    ePriceType type;
    int64_t count;
    float usd;
  };
  // The rates are linear: 0.0006 per gold, 0.01 per gem, 0.02 per ad and 1 per cash. Types without
  // a rate are worth 0, whatever the count.
  const Case cases[] = {
      {ePriceType::Gold, 1000, 0.6f}, {ePriceType::Gem, 500, 5},  {ePriceType::Ads, 3, 0.06f},
      {ePriceType::Cash, 7, 7},       {ePriceType::SkinScroll, 5, 0}, {ePriceType::Free, 9, 0},
      {ePriceType::None, 9, 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(GameData::GetUSD(c.type, c.count), c.usd) << int(c.type);

  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  // Totals and card counts of the new profile are cleared so that each sum starts from 0.
  user.gainGold = user.gainGem = user.consumeGold = user.consumeGem = 0;
  for (auto& card : user.cardDataList) card->accuCardCount = 0;
  EXPECT_EQ(game.GetGainUSDSum(), 0);
  EXPECT_EQ(game.GetGainUSD(), 0);
  user.gainGold = 10000;
  user.gainGem = 300;
  user.consumeGold = 5000;
  user.consumeGem = 100;
  EXPECT_FLOAT_EQ(game.GetGainUSDSum(), 6 + 3);
  EXPECT_FLOAT_EQ(game.GetConsumeUSDSum(), 3 + 1);
  game.GetCardData("Card_101")->accuCardCount = 100;  // 1000 gold
  // Cards are valued through gold: 2 copies at 40000 each make 80000, and 80000 * 0.0006 = 48.
  game.GetCardData("Card_401")->accuCardCount = 2;    // 80000 gold
  EXPECT_FLOAT_EQ(game.GetUSDCardSum(), 0.6f + 48);
  EXPECT_FLOAT_EQ(game.GetUSDCardSum(eGradeType::Legend), 48);
  EXPECT_FLOAT_EQ(game.GetUSDCardSum(eGradeType::Rare), 0);
  // The full gain adds the cards to the currencies: 6 + 3 from gold and gems, 0.6 + 48 from cards.
  EXPECT_FLOAT_EQ(game.GetGainUSD(), 9 + 48.6f);
}

}  // namespace
}  // namespace qm::testing
