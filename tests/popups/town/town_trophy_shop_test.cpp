// The trophy shop: a trade needs the trophies of the last trade (or the
// tables' floor); the confirmation trades plainly or after a video for double
// coins and sells the trade booster while it can be bought; the trade runs as
// the exchange effect closes, takes the trade's share of the trophies and
// pays the coins through the reward popup, then the variance popup shows the
// trophies before and after. Stray trade messages trade nothing, and the
// effect always ends even when its clip does not reach the particles.
#include <gtest/gtest.h>

#include "data/building_trophy_shop_data.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "lobby/shop/shop_elements.h"
#include "popups/progress/ui_tavrendel_trophy_shop_popups.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "services/service_settings.h"
#include "town_popup_fixture.h"
#include "ui/ui_alert_popup.h"

namespace qm::towntest {
namespace {

class TownTrophyShopTest : public TownPopupTest {
 protected:
  void StartShop(int trophies) {
    Start();
    LocalizeManager::Instance().Initialize(LocalizeManager::kEnglish);
    Shop().SetExist();
    User().trophy = trophies;
  }
  using TownPopupTest::Tap;
  template <class T>
  void Tap(const Slot<T>& control) {
    ASSERT_NE(control.get(), nullptr);
    Tap(*control.get());
  }
  static bool Visible(const Slot<GameObject>& part) { return part && part->activeInHierarchy(); }
  template <class T>
  static bool Visible(const Slot<T>& part) {
    return part && part->gameObject().activeInHierarchy();
  }
  BuildingTrophyShopData& Shop() { return *Game().BuildingTrophyShopData(); }
  ShopGrowthBoosterPackageData* Booster() {
    return Game().ShopMenuGrowthBoosterPackageData().GetProduct(eRewardType::TrophyTradeBooster);
  }
  UITavrendelTrophyShopPopupView& OpenShop() {
    UIStateManager::Send(EventName::OpenTavrendelTrophyShopPopup);
    auto* popup = Top<UITavrendelTrophyShopPopupState>();
    EXPECT_TRUE(popup && popup->View());
    StepReal(0.3);
    return *popup->View();
  }
  // The shop's own popups (the trade's children) by type; null when not open.
  template <class T>
  T* Child() const {
    auto* shop = Top<UITavrendelTrophyShopPopupState>();
    return shop ? shop->FindSubPopup<T>() : nullptr;
  }
  UITrophyShopTradeConfirmPopupView* Confirmation() {
    auto* confirm = Child<UITrophyShopTradeConfirmPopupState>();
    return confirm ? confirm->View() : nullptr;
  }
  // From the shop's trade button through the confirmation (plain or video)
  // to the reward popup; the coins it shows, or -1.
  float Trade(UITavrendelTrophyShopPopupView& shop, bool video) {
    Tap(shop.ButtonTrade);
    StepReal(0.3);
    UITrophyShopTradeConfirmPopupView* confirm = Confirmation();
    EXPECT_NE(confirm, nullptr);
    if (!confirm) return -1;
    Tap(video ? confirm->ButtonAds : confirm->ButtonConfirm);
    StepReal(video ? 1.5 : 0.3);
    EXPECT_NE(Child<UITavrendelTrophyExchangeEffectPopupState>(), nullptr) << "the effect plays first";
    StepReal(4.5);  // the effect's whole opening, then its close trades
    auto* reward = Top<UIRewardPopupState>();
    return reward && reward->Model ? reward->Model->RewardData.amount : -1;
  }
  // Taps through the coins' reveal and the variance popup back to the shop.
  void FinishTrade() {
    TapThroughRewards(5);
    auto* variance = Child<UITavrendelTrophyVariancePopupState>();
    ASSERT_TRUE(variance && variance->View());
    StepReal(1.5);
    Tap(variance->View()->ButtonFrame);
    StepReal(0.5);
    EXPECT_EQ(Child<UITavrendelTrophyVariancePopupState>(), nullptr);
    EXPECT_NE(Top<UITavrendelTrophyShopPopupState>(), nullptr);
  }
};

TEST_F(TownTrophyShopTest, ATradeNeedsTheTrophiesOfTheLastTradeOrTheFloor) {
  struct Case {
    const char* name;
    int trophies, lastTrade;
    bool trade;
  };
  const Case cases[] = {
      {"one short of the floor", 299, 0, false},
      {"at the floor", 300, 0, true},
      {"below the last trade", 1199, 1200, false},
      {"back at the last trade", 1200, 1200, true},
  };
  StartShop(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    User().trophy = c.trophies;
    Shop().lastTrophy = c.lastTrade;
    UITavrendelTrophyShopPopupView& view = OpenShop();
    EXPECT_EQ(Visible(view.GoExchange), c.trade);
    EXPECT_EQ(Visible(view.GoUnExchange), !c.trade);
    EXPECT_EQ(view.ImageTradeButton->sprite(),
              ResourceManager::GetSprite(c.trade ? eButtonSprite::Purple : eButtonSprite::Gray));
    toasts.clear();
    Tap(view.ButtonTrade);
    StepReal(0.3);
    EXPECT_EQ(Confirmation() != nullptr, c.trade);
    if (c.trade) {
      EXPECT_EQ(view.TextTrophy->text(), std::to_string(c.trophies));
      EXPECT_EQ(view.TextTradeTrophy->text(), std::to_string(Shop().GetTradeTrophy()));
      EXPECT_EQ(view.TextRewardBuffCoin->text(), std::to_string(Shop().GetTradeData()));
      EXPECT_TRUE(toasts.empty());
    } else {
      const std::string need = std::to_string(std::max(300, c.lastTrade));
      EXPECT_EQ(view.TextMinTrophy->text(), need);
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_EQ(toasts[0], "You need " + need + " trophies to trade.");
      // The trade's own messages, sent without a possible trade, start nothing.
      UIStateManager::Send(EventName::OnTavrendelTrophyExchange);
      UIStateManager::Send(EventName::OnTavrendelTrophyExchangeAds);
      StepReal(0.3);
      EXPECT_EQ(Child<UITavrendelTrophyExchangeEffectPopupState>(), nullptr);
      EXPECT_EQ(User().trophy, c.trophies);
      EXPECT_EQ(Shop().accuTradeCount, 0);
    }
    for (int i = 0; i < 5 && Depth() > 0; ++i) {
      UIStateManager::Send(EventName::ClosePopup);
      StepReal(0.5);
    }
  }
}

TEST_F(TownTrophyShopTest, ATradeTakesItsShareOncePaysThroughTheRewardAndRaisesTheNextNeed) {
  StartShop(1200);
  UITavrendelTrophyShopPopupView& view = OpenShop();
  SaveShot(Frame(), "town_trophy_shop");
  Tap(view.ButtonBuffCoinInfo);
  EXPECT_EQ(Count(EventName::OnPopover), 1) << "the buff coins' tip";
  const int take = Shop().GetTradeTrophy();
  const int coins = Shop().GetTradeData();
  const int buffCoins = User().buffCoin;
  ASSERT_GT(take, 0);
  ASSERT_GT(coins, 0);

  EXPECT_EQ(Trade(view, false), coins);
  EXPECT_EQ(Top<UIRewardPopupState>()->Model->RewardData.rewardType, eRewardType::BuffCoin);
  EXPECT_EQ(1200 - User().trophy, take) << "before - after = the trade's trophies";
  EXPECT_EQ(Shop().lastTrophy, 1200);
  EXPECT_EQ(Shop().accuTradeCount, 1);
  EXPECT_EQ(User().buffCoin, buffCoins + coins);
  auto saved = SavedProfile();
  EXPECT_EQ(saved->User().trophy, 1200 - take) << "the trade is saved with its coins";
  EXPECT_EQ(saved->User().buffCoin, buffCoins + coins);
  EXPECT_EQ(saved->BuildingTrophyShopData()->lastTrophy, 1200);

  TapThroughRewards(5);
  auto* variance = Child<UITavrendelTrophyVariancePopupState>();
  ASSERT_TRUE(variance && variance->View());
  UITavrendelTrophyVariancePopupView& shown = *variance->View();
  EXPECT_EQ(shown.TextBeforeTrophy->text(), "1200");
  EXPECT_EQ(shown.TextAfterTrophy->text(), std::to_string(1200 - take));
  EXPECT_EQ(shown.TextAfterArena->text(), "Arena " + std::to_string(Game().GetCurrentArenaNum()));
  EXPECT_EQ(shown.TextBeforeArena->text().rfind("Arena ", 0), 0u);
  // A tap during the opening speeds it up; the popup stays until a tap after it.
  Tap(shown.ButtonFrame);
  EXPECT_EQ(Child<UITavrendelTrophyVariancePopupState>(), variance);
  EXPECT_EQ(shown.OpenAnimation->TimeScale, UITavrendelTrophyVariancePopupView::kFastOpenScale);
  StepReal(0.5);
  SaveShot(Frame(), "town_trophy_variance");
  Tap(shown.ButtonFrame);
  StepReal(0.5);
  EXPECT_NE(Top<UITavrendelTrophyShopPopupState>(), nullptr);

  // The next trade needs the 1,200 held at this one.
  EXPECT_TRUE(Visible(view.GoUnExchange));
  EXPECT_EQ(view.TextMinTrophy->text(), "1200");
  User().trophy = 1199;
  view.OnRefresh();
  toasts.clear();
  Tap(view.ButtonTrade);
  EXPECT_EQ(toasts.size(), 1u);
  User().trophy = 1200;
  view.OnRefresh();
  EXPECT_TRUE(Visible(view.GoExchange));
}

TEST_F(TownTrophyShopTest, TheVideoDoublesTheCoinsWithOrWithoutTheBoosterAndAFailedOneTradesNothing) {
  for (const bool boosted : {false, true}) {
    SCOPED_TRACE(boosted ? "with the trade booster" : "without");
    StartShop(2000);
    if (boosted) {
      Booster()->OnPurchase();
      ASSERT_TRUE(Game().HasReward(eRewardType::TrophyTradeBooster));
    }
    const int coins = Shop().GetTradeData();
    UITavrendelTrophyShopPopupView& view = OpenShop();

    ServiceSettings::Get().adsWatchedWithoutAdapter = false;
    Tap(view.ButtonTrade);
    StepReal(0.3);
    ASSERT_NE(Confirmation(), nullptr);
    Tap(Confirmation()->ButtonAds);
    StepReal(8);
    EXPECT_NE(Confirmation(), nullptr) << "a failed video leaves the confirmation open";
    EXPECT_EQ(User().trophy, 2000);
    UIStateManager::Send(EventName::ClosePopup);
    StepReal(0.5);

    ServiceSettings::Get().adsWatchedWithoutAdapter = true;
    EXPECT_EQ(Trade(view, true), 2 * coins);
    FinishTrade();
  }
}

TEST_F(TownTrophyShopTest, TheConfirmationSellsTheTradeBoosterOnlyWhileItCanBeBought) {
  StartShop(1500);
  OpenShop();
  UIStateManager::Send(EventName::OpenTrophyShopTradeConfirmPopup);
  StepReal(0.5);
  UITrophyShopTradeConfirmPopupView* confirm = Confirmation();
  ASSERT_TRUE(confirm);
  ShopGrowthBoosterPackageData* booster = Booster();
  ASSERT_NE(booster, nullptr);
  auto panelY = [&] { return dynamic_cast<RectTransform&>(confirm->GoPopup->transform()).anchoredPosition().y; };
  EXPECT_EQ(confirm->OfferedPackage(), booster);
  EXPECT_TRUE(Visible(confirm->Element));
  EXPECT_EQ(panelY(), UITrophyShopTradeConfirmPopupView::kPanelHigh);
  EXPECT_EQ(confirm->TextDesc->text(), "Trade " + std::to_string(Shop().GetTradeTrophy()) + " trophies for " +
                                           std::to_string(Shop().GetTradeData()) + " buff coins?");
  EXPECT_EQ(confirm->TextAdditionalReward->text(),
            "Watch an ad for " + std::to_string(Shop().GetTradeData()) + " more coins");

  const Framebuffer& frame = Frame();
  SaveShot(frame, "town_trophy_trade_confirmation");
  auto hex = [](Rgba8 c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); };
  // A point a tenth into a control from its left edge, halfway up: its face, not its label
  // (pixel rows count from the top, the screen's y from the bottom).
  auto face = [&](const Component& c) {
    const auto corners = dynamic_cast<const RectTransform&>(c.transform()).GetWorldCorners();
    float left = corners[0].x, right = corners[0].x, y = 0;
    for (const Vector3& p : corners) left = std::min(left, p.x), right = std::max(right, p.x), y += p.y / 4;
    return frame.GetPixel(int(left + (right - left) * 0.1f), frame.height() - int(y));
  };
  // The confirm button purple, the video button green, the booster's price button green below the panel.
  const Rgba8 purple = face(*confirm->ButtonConfirm.get()), green = face(*confirm->ButtonAds.get());
  const Rgba8 price = face(*confirm->Element->ImageButton.get());
  EXPECT_GT(purple.b, purple.g + 60) << hex(purple);
  EXPECT_GT(purple.r, purple.g + 30) << hex(purple);
  EXPECT_GT(green.g, green.r + 60) << hex(green);
  EXPECT_GT(price.g, price.r + 60) << hex(price);

  // The store's answer, twice: the booster once, and the offer goes away.
  const int trade = Shop().GetTradeData();
  UIStateManager::Send(EventName::OnShopGrowthBoosterPackagePurchase, booster);
  UIStateManager::Send(EventName::OnShopGrowthBoosterPackagePurchase, booster);
  EXPECT_EQ(booster->userPurchaseCount, 1);
  EXPECT_TRUE(Game().HasReward(eRewardType::TrophyTradeBooster));
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  TapThroughRewards(5);
  confirm = Confirmation();
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->OfferedPackage(), nullptr);
  EXPECT_FALSE(Visible(confirm->Element));
  EXPECT_EQ(panelY(), UITrophyShopTradeConfirmPopupView::kPanelLow);
  EXPECT_GT(Shop().GetTradeData(), trade) << "the booster raises the trade";
  EXPECT_EQ(confirm->TextRewardBuffCoin->text(), std::to_string(Shop().GetTradeData()));
}

TEST_F(TownTrophyShopTest, TheEffectEndsWhenItsClipStopsShortOfTheParticlesAndOnSkip) {
  struct Case {
    const char* name;
    bool skip;
  };
  for (const Case c : {Case{"the clip stopped early", false}, Case{"skipped", true}}) {
    SCOPED_TRACE(c.name);
    StartShop(600);
    OpenShop();
    const int take = Shop().GetTradeTrophy();
    const int trades = Shop().accuTradeCount;
    UIStateManager::Send(EventName::OnTavrendelTrophyExchange);
    auto* effect = Child<UITavrendelTrophyExchangeEffectPopupState>();
    ASSERT_TRUE(effect && effect->View());
    StepReal(0.5);
    UIStateManager::Send(EventName::ClosePopup);
    StepReal(0.2);
    EXPECT_EQ(Child<UITavrendelTrophyExchangeEffectPopupState>(), effect) << "refused before its end";
    UIStateManager::Send(EventName::OnTavrendelTrophyExchange);
    EXPECT_EQ(User().trophy, 600) << "nothing traded yet, and a second trade does not start";
    if (c.skip) {
      StepReal(2.9);  // past the particles' frame: the coin and its sparks
      EXPECT_TRUE(effect->View()->Particle->isPlaying());
      SaveShot(Frame(), "town_trophy_exchange_effect");
      Tap(effect->View()->ButtonSkip);
    } else
      effect->View()->OpenAnimation->OnStop();
    StepReal(0.5);
    EXPECT_NE(Top<UIRewardPopupState>(), nullptr);
    EXPECT_EQ(Shop().accuTradeCount, trades + 1) << "traded once";
    EXPECT_EQ(User().trophy, 600 - take);
    EXPECT_EQ(Shop().lastTrophy, 600);
  }
}

}  // namespace
}  // namespace qm::towntest
