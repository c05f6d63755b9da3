// The buff information popup over its owner: the cost formula's levels as
// the popup shows them, what each state shows, the shop's cap and the
// maximum refused before anything is paid, a paid upgrade, and a buy
// granted by the reward popup once (a buy of an owned buff gives back).
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "data/building_trophy_shop_data.h"

namespace qm::collectiontest {
namespace {

class BuffInfoPopupTest : public CollectionFixture {
 protected:
  void SetUp() override {
    OpenOwner();
    Shop(2);
  }
  void Shop(int level) {
    BuildingTrophyShopData* shop = Game().BuildingTrophyShopData();
    ASSERT_NE(shop, nullptr);
    shop->isExist = true;
    shop->level = level;
  }
  BuffData& Buff(bool owned, int level) {
    BuffData& b = *Game().GetBuffData("Buff_101001");
    b.isExist = owned;
    b.level = level;
    return b;
  }
  UIBuffInfoPopupState* Open(BuffData& b) {
    Send(EventName::OpenBuffInfoPopup, CreateEventParam(&b));
    Run(0.3);
    return Top<UIBuffInfoPopupState>();
  }
  void Close() {
    Send(EventName::ClosePopup);
    Run(0.3);
  }
  UIBuffInfoPopupView& View() { return *Top<UIBuffInfoPopupState>()->View(); }
  std::string LastToast() const { return toasts.empty() ? std::string() : toasts.back(); }
};

TEST_F(BuffInfoPopupTest, TheCostFormulaPricesEachLevel) {
  struct Case {
    float base, increase, rate;
    bool owned;
    int level;
    std::string cost;
  };
  const Case cases[] = {
      {100, 50, 1.0f, false, 1, "100"},  // buying costs the current level
      {100, 50, 1.0f, true, 1, "150"},   // upgrading the next
      {100, 50, 1.0f, true, 2, "200"},
      {10, 0, 1.05f, true, 1, "10"},  // a step under one coin: 10.5 cut to 10
  };
  Shop(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    ScopedDefine base("DefineValue_BUFF_UPGRADE_COST", c.base);
    ScopedDefine increase("DefineValue_BUFF_UPGRADE_COST_INCREACE", c.increase);
    ScopedDefine rate("DefineValue_BUFF_UPGRADE_COST_INCREACE_RATE", c.rate);
    ASSERT_TRUE(base && increase && rate);
    ASSERT_NE(Open(Buff(c.owned, c.level)), nullptr);
    EXPECT_EQ(TextOf(c.owned ? View().TextUpgradeCost : View().TextBuyCost), c.cost);
    Close();
  }
}

TEST_F(BuffInfoPopupTest, EachStateShowsItsSectionAndTheCapAndMaximumChargeNothing) {
  User().buffCoin = 100000;
  BuffData& b = Buff(true, 1);
  const int cap = b.GetBuildUpgradeMaxLevel();
  ASSERT_GT(cap, 1);
  ASSERT_LT(cap, b.GetMaxLevel());
  struct Case {
    std::string what;
    bool owned;
    int level;
    bool available, buy, max, coins;
  };
  const Case cases[] = {
      {"not owned", false, 1, false, true, false, false},
      {"owned below the cap", true, 1, true, false, false, true},
      {"at the shop's cap", true, cap, true, false, false, true},
      {"at the maximum", true, b.GetMaxLevel(), false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Open(Buff(c.owned, c.level)), nullptr);
    EXPECT_EQ(Shown(View().GoAvailableFrame), c.available);
    EXPECT_EQ(Shown(View().GoNotAvailableFrame), c.buy);
    EXPECT_EQ(Shown(View().GoMaxFrame), c.max);
    EXPECT_EQ(Shown(View().GoBuffCoin), c.coins) << "the coins show with the upgrade only";
    Close();
  }

  // Refused before paying: the shop's cap, and the maximum (which AddBuff would cap away).
  for (int level : {cap, b.GetMaxLevel()}) {
    ASSERT_NE(Open(Buff(true, level)), nullptr);
    if (level == cap) {
      EXPECT_EQ(View().ImageUpgradeButton->sprite(), ResourceManager::GetSprite(eButtonSprite::Gray));
    }
    View().OnBuffUpgradeClick();
    EXPECT_EQ(LastToast(), Text(level == cap ? "Localize_Toast_60" : "Localize_Toast_10"));
    EXPECT_EQ(User().buffCoin, 100000);
    EXPECT_EQ(b.level, level);
    Close();
  }

  // Paid: the toast, one level, the coins spent.
  ASSERT_NE(Open(Buff(true, 1)), nullptr);
  const std::string cost = TextOf(View().TextUpgradeCost);
  CollectionFixture::Tap(View().ButtonUpgrade.get());
  EXPECT_EQ(LastToast(), Text("Localize_Toast_64"));
  EXPECT_EQ(b.level, 2);
  EXPECT_EQ(User().buffCoin, 100000 - std::stoi(cost));
  EXPECT_EQ(TextOf(View().TextLevel), "LV.2 / " + std::to_string(cap));
}

TEST_F(BuffInfoPopupTest, ABuyIsGrantedOnceAndABuyOfAnOwnedBuffGivesItsCoinsBack) {
  BuffData& b = Buff(false, 1);
  User().buffCoin = 1000;
  ASSERT_NE(Open(b), nullptr);
  const int cost = std::stoi(TextOf(View().TextBuyCost));
  // A buy that comes back to find the buff owned meanwhile grants nothing and gives the coins back.
  Top<UIBuffInfoPopupState>()->Model->payment->paid = cost;
  User().buffCoin -= cost;
  b.isExist = true;
  Send(EventName::OnBuffBuy);
  EXPECT_EQ(b.level, 1) << "no free level";
  EXPECT_EQ(User().buffCoin, 1000);
  Close();
  b.isExist = false;
  ASSERT_NE(Open(b), nullptr);
  CollectionFixture::Tap(View().ButtonBuy.get());
  // A second tap, where the reward popup above leaves the button reachable.
  if (auto* still = Top<UIBuffInfoPopupState>()) CollectionFixture::Tap(still->View()->ButtonBuy.get());
  EXPECT_TRUE(b.isExist) << "the reward popup committed the buff as it opened";
  EXPECT_EQ(b.level, 1);
  EXPECT_EQ(User().buffCoin, 1000 - cost);
}

}  // namespace
}  // namespace qm::collectiontest
