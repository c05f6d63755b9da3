/*
 * Checks how PurchaseManager charges gold, gems, skin scrolls and buff coins, and what it does
 * when a balance is too small. A test sets the balances on User(), calls a payment with Collect()
 * as the callback, then compares the results, the balances and the messages the UI hub received. A
 * shortfall reports Failure at once and shows a toast or an alert, which the test answers itself
 * by running the alert's callbacks. Results and messages pile up until cleared, so an expectation
 * covers everything since the last clear.
 */
#include <cmath>
#include <limits>

#include "app/localize_manager.h"
#include "data/data.h"
#include "service_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

class PurchaseTest : public ServiceTest {
 protected:
  PurchaseManager& Pay() { return PurchaseManager::Instance(); }
};

// A balance equal to the price is enough: 250 gold less 250 leaves 0 and gives Success. A strict
// comparison in the payment would turn this case into a shortfall.
TEST_F(PurchaseTest, APriceEqualToTheBalanceLeavesNothingAndSavesAtOnce) {
  User().gold = 250;
  Pay().OnGoldPurchase(250, Collect(), nullptr, ePurchaseLackType::Toast);
  EXPECT_THAT(results, ElementsAre(eResult::Success));
  EXPECT_EQ(User().gold, 0);
  EXPECT_THAT(Plain(), ElementsAre("OnRefreshGoods"));
  // The payment does not write the file itself: it is absent when the call returns and exists
  // after one engine step.
  EXPECT_FALSE(ProfileSaved());
  engine.Step();
  EXPECT_TRUE(ProfileSaved());
  // Without a record the default spending event goes out.
  EXPECT_THAT(Names(), ::testing::Contains("spend_currency_gold_none"));
}

// The same callback runs twice here: Failure when the offer opens, then Success once the gems are
// paid. A caller must not take that first Failure for the end of the purchase.
TEST_F(PurchaseTest, AGoldShortfallOffersGemsForTheMissingGoldAndPaysOnAccept) {
  struct Case {
    float price;
    int gold;
    int gems;
  };
  // Missing 10 gold costs 1 gem and missing 100 costs 6. At the second rate 34 missing would come
  // to 2.04 gems, yet the price is 2, so it is not simply rounded up. The last row has a
  // fractional price and still ends on whole balances, 0 gold and 40 gems.
  for (const Case& c : {Case{100, 90, 1}, Case{100, 0, 6}, Case{134, 100, 2}, Case{1000.9f, 0, 60}}) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(PurchaseManager::GemPriceForMissingGold(c.price, c.gold), c.gems);
    ui->received.clear();
    results.clear();
    User().gold = c.gold;
    User().gem = 100;
    Pay().OnGoldPurchase(c.price, Collect(), nullptr, ePurchaseLackType::GoToShop);
    EXPECT_THAT(results, ElementsAre(eResult::Failure));
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_TRUE(Alerts()[0].HasButton(ePopupButtonType::Purchase));
    EXPECT_EQ(User().gold, c.gold);
    // The purchase button shows the gems it costs and pays.
    const AlertPopupParam offer = Alerts()[0];
    EXPECT_EQ(offer.CoinType(), eCoinType::Gem);
    EXPECT_EQ(offer.Price(), float(c.gems));
    ASSERT_TRUE(offer.OnPurchaseCallback());
    if (offer.OnCloseCallback()) offer.OnCloseCallback()();
    offer.OnPurchaseCallback()();
    EXPECT_THAT(results, ElementsAre(eResult::Failure, eResult::Success));
    // The gold in hand is spent along with the gems: at a price of 100 with 90 gold, the 90 go and
    // 1 gem covers the rest, leaving 0 gold and 99 gems.
    EXPECT_EQ(User().gold, 0);
    EXPECT_EQ(User().gem, 100 - c.gems);
  }
  EXPECT_THAT(Names(), ::testing::Contains("spend_currency_gem_buylackgold"));
}

// The alert may stay open while the gold changes elsewhere: the missing gold
// is priced again when the player accepts, and only that is paid.
TEST_F(PurchaseTest, TheGemOfferIsPricedAgainAtTheAcceptAndPaysOnlyThat) {
  struct Case {
    const char* name;
    int goldAtAccept;
    int goldAfter, gemsAfter;
  };
  // The price is 100 and the offer opens at 90 gold and 10 gems. With 400 gold at the accept, 100
  // gold and no gem are paid. With 95, the 5 missing cost 1 gem and leave 9; with 0, the 100
  // missing cost 6 and leave 4.
  for (const Case& c : {Case{"more gold than the price", 400, 300, 10}, Case{"exactly the price", 100, 0, 10},
                        Case{"still short", 95, 0, 9}, Case{"gold spent meanwhile", 0, 0, 4}}) {
    SCOPED_TRACE(c.name);
    results.clear();
    User().gold = 90;
    User().gem = 10;
    Pay().OnGoldPurchase(100, Collect(), nullptr, ePurchaseLackType::SimpleShop);
    // The received messages are not cleared between cases, so earlier offers are still listed and
    // only the last one belongs to this round.
    EXPECT_EQ(Alerts().back().Price(), 1.f) << "priced at the opening for the 10 gold missing then";
    User().gold = c.goldAtAccept;
    ConfirmLastAlert();
    EXPECT_THAT(results, ElementsAre(eResult::Failure, eResult::Success));
    EXPECT_EQ(User().gold, c.goldAfter);
    EXPECT_EQ(User().gem, c.gemsAfter);
  }
}

// The 100 missing gold cost 6 gems and the player holds 2, so accepting the offer leads to a
// second alert, the one for a gem shortfall.
TEST_F(PurchaseTest, TooFewGemsForTheOfferLeadToTheShopAndChangeNothing) {
  User().gold = 0;
  User().gem = 2;
  Pay().OnGoldPurchase(100, Collect(), nullptr, ePurchaseLackType::GoToShop);
  ConfirmLastAlert();
  // The failed accept adds no second Failure: the one from the opening stays the only result.
  EXPECT_THAT(results, ElementsAre(eResult::Failure));
  EXPECT_EQ(User().gem, 2);
  ASSERT_EQ(Alerts().size(), 2u);
  EXPECT_EQ(Alerts()[1].Description(), LocalizeManager::Localize("Localize_Common_47"));
  ConfirmLastAlert();
  EXPECT_THAT(Plain(), ElementsAre("ClearPopup", "OnShopTab", "OnShopGemScroll"));
}

// With the Toast lack even a gold shortfall makes no gem offer, so the empty alert list matters
// most for the first row.
TEST_F(PurchaseTest, AShortfallWithAToastLackShowsTheCurrencysToastAndFailsOnly) {
  struct Case {
    void (PurchaseManager::*pay)(float, ResultCallback, LogRecord, ePurchaseLackType);
    const char* toast;
  };
  const Case cases[] = {{&PurchaseManager::OnGoldPurchase, "Localize_Toast_1"},
                        {&PurchaseManager::OnGemPurchase, "Localize_Toast_2"},
                        {&PurchaseManager::OnSkinScrollPurchase, "Localize_Toast_49"},
                        {&PurchaseManager::OnBuffCoinPurchase, "Localize_Toast_61"}};
  User().gold = User().gem = User().skinScroll = User().buffCoin = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    ui->received.clear();
    results.clear();
    (Pay().*c.pay)(5, Collect(), nullptr, ePurchaseLackType::Toast);
    EXPECT_THAT(results, ElementsAre(eResult::Failure));
    EXPECT_THAT(Toasts(), ElementsAre(LocalizeManager::Localize(c.toast)));
    EXPECT_TRUE(Alerts().empty());
  }
}

// Gold has no row because its shortfall opens the gem offer instead. GoToShop ends with a scroll
// message that depends on the currency, while SimpleShop sends a single message.
TEST_F(PurchaseTest, AShortfallAlertLeadsToTheShopSectionOrTheSimpleShop) {
  struct Case {
    void (PurchaseManager::*pay)(float, ResultCallback, LogRecord, ePurchaseLackType);
    ePurchaseLackType lack;
    const char* text;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {&PurchaseManager::OnGemPurchase, ePurchaseLackType::GoToShop, "Localize_Common_47",
       {"ClearPopup", "OnShopTab", "OnShopGemScroll"}},
      {&PurchaseManager::OnSkinScrollPurchase, ePurchaseLackType::GoToShop, "Localize_Common_234",
       {"ClearPopup", "OnShopTab", "OnShopScrollScroll"}},
      {&PurchaseManager::OnBuffCoinPurchase, ePurchaseLackType::SimpleShop, "Localize_Common_234",
       {"OpenSimpleShopPopup"}},
  };
  User().gold = User().gem = User().skinScroll = User().buffCoin = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui->received.clear();
    results.clear();
    (Pay().*c.pay)(5, Collect(), nullptr, c.lack);
    EXPECT_THAT(results, ElementsAre(eResult::Failure));
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].Description(), LocalizeManager::Localize(c.text));
    // Nothing navigates while the alert is open; the shop messages go out on the confirm, and
    // their order is compared too.
    EXPECT_TRUE(Plain().empty());
    ConfirmLastAlert();
    EXPECT_EQ(Plain(), c.messages);
  }
}

// OnPurchase puts a question before the payment. Closing it gives neither Success nor Failure, so
// a caller that waits for the callback would wait forever.
TEST_F(PurchaseTest, GoldAndGemPricesAlwaysAskFirstAndClosingEndsWithoutAResult) {
  User().gold = 500;
  const PurchaseData data = PurchaseData::Create(ePriceType::Gold, 120, "", "Sack");
  Pay().OnPurchase(data, Collect(), nullptr, ePurchaseLackType::Toast);
  ASSERT_EQ(Alerts().size(), 1u);
  // The product name fills the {0} of the "Buy {0}?" text that the fixture adds.
  EXPECT_EQ(Alerts()[0].Description(), "Buy Sack?");
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(User().gold, 500);
  CloseLastAlert();
  EXPECT_TRUE(results.empty());

  ui->received.clear();
  Pay().OnPurchase(data, Collect(), nullptr, ePurchaseLackType::Toast);
  ConfirmLastAlert();
  EXPECT_THAT(results, ElementsAre(eResult::Success));
  EXPECT_EQ(User().gold, 380);
}

// A free item succeeds with no balance touched, and 5 of the 7 skin scrolls are paid, leaving 2. A
// type that cannot be paid reports Failure instead of dropping the callback.
TEST_F(PurchaseTest, FreeSkinScrollAndUnknownPricesPayWithoutAsking) {
  User().skinScroll = 7;
  Pay().OnPurchase(PurchaseData::Create(ePriceType::Free, 0, "", "Gift"), Collect(), nullptr, ePurchaseLackType::Toast);
  Pay().OnPurchase(PurchaseData::Create(ePriceType::SkinScroll, 5, "", "Skin"), Collect(), nullptr,
                   ePurchaseLackType::Toast);
  Pay().OnPurchase(PurchaseData::Create(ePriceType::None, 5, "", "Nothing"), Collect(), nullptr,
                   ePurchaseLackType::Toast);
  Pay().OnPurchase(PurchaseData::Create(ePriceType(42), 5, "", "Nothing"), Collect(), nullptr,
                   ePurchaseLackType::Toast);
  EXPECT_THAT(results, ElementsAre(eResult::Success, eResult::Success, eResult::Failure, eResult::Failure));
  EXPECT_EQ(User().skinScroll, 2);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(PurchaseTest, NegativeAndNonFinitePricesAreRefusedWithNothingChanged) {
  User().gold = User().gem = User().skinScroll = User().buffCoin = 50;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each value slips past a different careless check. Cut to an integer, -0.5 becomes 0; NaN makes
  // every ordered comparison false, so "price < 0" misses it; positive infinity is not negative
  // either.
  for (float price : {-10.f, -0.5f, nan, inf, -inf}) {
    SCOPED_TRACE(price);
    for (ePriceType type : {ePriceType::Gold, ePriceType::Gem, ePriceType::SkinScroll})
      Pay().OnPurchase(type, price, "", Collect(), nullptr, ePurchaseLackType::GoToShop);
    Pay().OnBuffCoinPurchase(price, Collect(), nullptr, ePurchaseLackType::GoToShop);
    Pay().OnCashPurchase("InAppConsumableGem_1", price, Collect(), nullptr);
  }
  // Five prices times five payments, three through OnPurchase and one each for buff coins and
  // cash, give 25 results.
  EXPECT_EQ(results, std::vector<eResult>(25, eResult::Failure));
  EXPECT_EQ(User().gold, 50);
  EXPECT_EQ(User().gem, 50);
  EXPECT_EQ(User().skinScroll, 50);
  EXPECT_EQ(User().buffCoin, 50);
  EXPECT_EQ(User().consumeCash, 0);
  // GoToShop would open an alert on a shortfall, so an empty list shows the refusal comes before
  // the balance check and the buying question.
  EXPECT_TRUE(Alerts().empty());
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(PurchaseTest, SkinScrollAndBuffCoinPaymentsSendTheirSpendingRecord) {
  User().skinScroll = User().buffCoin = 50;
  Pay().OnSkinScrollPurchase(4, Collect(), LogData::Create("LogEvent_Spend_Currency_ClothScroll_Sum"),
                             ePurchaseLackType::Toast);
  Pay().OnBuffCoinPurchase(6, Collect(), LogData::Create("LogEvent_Spend_Currency_BuffCoin_Sum"),
                           ePurchaseLackType::Toast);
  // Without a record they send nothing, as they have no default one.
  Pay().OnBuffCoinPurchase(1, Collect(), nullptr, ePurchaseLackType::Toast);
  std::vector<std::string> spends;
  // Keeps the names that start with the prefix, since rfind from position 0 can match only there,
  // and leaves out the dollar sum, which is not one of the records passed here.
  for (const std::string& name : Names())
    if (name.rfind("spend_currency_", 0) == 0 && name != "spend_currency_usd_sum") spends.push_back(name);
  EXPECT_THAT(spends, ElementsAre("spend_currency_clothscroll_sum", "spend_currency_buffcoin_sum"));
  EXPECT_EQ(User().skinScroll, 46);
  EXPECT_EQ(User().buffCoin, 43);
}

}  // namespace
}  // namespace qm::testing
