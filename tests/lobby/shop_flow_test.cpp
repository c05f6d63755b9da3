// Roads through the shop a player takes: browsing the arena packages, the
// analytics every offer reports, the shop tutorial's page on the free daily
// slot, and a store purchase cut short between its grant and the store's
// confirmation.
#include <gtest/gtest.h>

#include "app/ui_loading.h"
#include "services/desktop_store.h"
#include "services/iap_manager.h"
#include "services/log_manager.h"
#include "services/social_front.h"
#include "shop_fixture.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_alert_popup.h"

namespace qm::lobbytest {
namespace {

// These tests walk through whole purchases and read their traces in three places: the game state,
// the analytics events and the store's ledger. The fixture plugs its own social front into
// LogManager, so events can be looked up by the start of their name. Taps start a purchase and
// ConfirmAlert answers its question; the reveal popup then has to be closed before the next
// purchase. The last test swaps the store under IAPManager and reloads the global game data to act
// out a restart.
class ShopFlowTest : public ShopFixture {
 protected:
  // Set up before a test opens the lobby, so events sent while the shop opens are caught too.
  ShopFlowTest() {
    GlobalData::Data().IsEventLog = true;
    LogManager::SetFronts({nullptr, &social, nullptr});
  }
  // LogManager holds a plain pointer to the social member, so it is cleared here, before that
  // member is destroyed.
  ~ShopFlowTest() override { LogManager::SetFronts({}); }
  // rfind with position 0 matches at the start alone: "spend_gem" finds "spend_gem_box" but not
  // "no_spend_gem".
  bool Logged(std::string_view prefix) const {
    for (const std::string& name : social.events)
      if (name.rfind(prefix, 0) == 0) return true;
    return false;
  }
  void ConfirmAlert() {
    auto* alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
    ASSERT_NE(alert, nullptr);
    alert->View()->OnConfirmClick();
    engine.Step();
  }
  LocalSocialFront social;
};

TEST_F(ShopFlowTest, TheArenaPackagesBrowseWithTheirArrowsOnlyWhereAPackageIsBuyable) {
  // The arena record is set high enough that the first two packages can be bought, which gives the
  // arrows something to browse.
  OpenShop([this] { User().bestArena = 10; });
  auto* frame = Section<UIShopArenaPackageFrame>(eShopType::ArenaPackage);
  ASSERT_NE(frame, nullptr);
  auto* element = frame->ElementAt<UIShopElementPackage>(0);
  ASSERT_NE(element, nullptr);
  ShopMenuArenaPackageData& menu = Game().ShopMenuArenaPackageData;
  // Entries are compared by address, so the frame must point at the menu's own entry and not at a
  // copy.
  ASSERT_EQ(frame->ShopArenaPackageData, menu.shopDataList[0].get());
  EXPECT_TRUE(frame->GoNextButton->activeSelf());
  EXPECT_FALSE(frame->GoPrevButton->activeSelf());
  const std::string first = element->TextName->text();
  Tap(frame->GoNextButton->GetComponent<qm::Button>());
  EXPECT_EQ(frame->ShopArenaPackageData, menu.shopDataList[1].get());
  EXPECT_NE(element->TextName->text(), first) << "the next package is drawn";
  EXPECT_FALSE(frame->GoNextButton->activeSelf()) << "nothing after the last";
  EXPECT_TRUE(frame->GoPrevButton->activeSelf());
  Tap(frame->GoPrevButton->GetComponent<qm::Button>());
  EXPECT_EQ(element->TextName->text(), first);

  // A package that cannot be bought is skipped by the arrows.
  menu.shopDataList[1]->userPurchaseCount = menu.shopDataList[1]->TableShopData()->purchase_count;
  // The count was changed directly in the data, so the frame learns of it through this refresh.
  // The first package is on show and its one follower is sold out, so there is no next.
  frame->OnRefresh();
  EXPECT_FALSE(frame->GoNextButton->activeSelf());
}

TEST_F(ShopFlowTest, EveryOfferReportsItsRecord) {
  OpenShop([this] {
    Game().ShopMenuDailyData().ReflashShopDailyDataList();  // the entry's refill leaves the day's refresh
    User().gem = 1000;
    User().gold = 100000;
  });
  // This event comes from opening the shop, before any tap.
  EXPECT_TRUE(Logged("encounter_ad_rv_shop_refesh_daily")) << ::testing::PrintToString(social.events);
  auto* boxes = Section<UIShopBoxFrame>(eShopType::CardBox);
  ASSERT_NE(boxes, nullptr);
  TapPrice(boxes->ElementAt<UIBaseShopElement>(0));
  ConfirmAlert();
  EXPECT_TRUE(Logged("spend_gem")) << ::testing::PrintToString(social.events);
  EXPECT_EQ(reveals.size(), 1u);
  CloseTopPopup();

  auto* daily = Section<UIShopDailyFrame>(eShopType::Daily);
  ASSERT_NE(daily, nullptr);
  auto& slots = Game().ShopMenuDailyData().shopDataList;
  // Slots and drawn elements share their index. One gold purchase is enough, so the loop stops
  // there.
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i]->TableShopData()->price_type == ePriceType::Gold) {
      TapPrice(daily->ElementAt<UIBaseShopElement>(i));
      ConfirmAlert();
      break;
    }
  EXPECT_TRUE(Logged("spend_currency_gold_shop_daily")) << ::testing::PrintToString(social.events);
}

TEST_F(ShopFlowTest, TheShopTutorialOpensTheTabAtTheFreeDailySlotItPointsAt) {
  // The lobby is opened by hand instead of through OpenShop, because the tutorial has to begin
  // after the lobby is up and before the tab slides in.
  OpenLobby([this] {
    User().level = 30;
    User().bestArena = 10;  // package sections above Daily
  });
  Game().BeginTutorial(eTutorialType::Shop);
  UIStateManager::Send(EventName::OnShopTab);
  Run(0.5);
  // Section, List and ShopView all read this member, which OpenShop would normally fill.
  shop = dynamic_cast<UILobbyShopState*>(shell->CurState());
  ASSERT_NE(shop, nullptr);
  const int daily = shop->Model->IndexOf(eShopType::Daily);
  // Index 0 is the title, so a value above 2 means at least two sections stand between it and
  // Daily and the list really had to scroll.
  ASSERT_GT(daily, 2) << "packages are listed above Daily";
  // The section's top rests 13% of the viewport below the upper edge: 130 units for a viewport of
  // 1000.
  EXPECT_NEAR(List().scrollPosition(), List().GetCellOffset(daily) - 0.13f * List().viewportSize(), 0.5f);
  EXPECT_NE(TutorialManager::GetFocusObject("Focus_Shop_DailyFree"), nullptr) << "the free slot's marker is there";
}

// The store stand-in scripted to complete; the run ends between the grant's
// save and the store's confirmation, and the next start gets the purchase again.
TEST_F(ShopFlowTest, AStorePurchaseCutShortAfterItsGrantIsDeliveredAgainAndGrantedOnce) {
  OpenShop();
  GameObject& overlay = engine.world().CreateObject("UILoading");
  overlay.AddComponent<UILoading>();
  auto owned = std::make_unique<DesktopStore>();
  DesktopStore* store = owned.get();
  store->outcomes = {DesktopStore::Outcome::Complete};
  IAPManager::Instance().Initialize(std::move(owned));
  engine.Step();
  ShopPeriodPackageData* offer = Game().ShopMenuPeriodPackageData().shopDataList.front().get();
  ASSERT_TRUE(offer->CanPurchase());
  auto* frame = Section<UIShopPeriodPackageFrame>(eShopType::PeriodPackage);
  ASSERT_NE(frame, nullptr);
  const int gems = User().gem;
  TapPrice(frame->ElementAt<UIBaseShopElement>(0));
  // The purchase completes over several frames, so the loop steps until the count moves and gives
  // up after ten.
  for (int i = 0; i < 10 && offer->userPurchaseCount == 0; ++i) engine.Step();
  ASSERT_EQ(offer->userPurchaseCount, 1);
  const int granted = User().gem;
  ASSERT_GE(granted, gems + 200);
  {
    // A separate GameData reads the profile from disk, so the live state cannot hide a missing
    // save.
    GameData saved;
    saved.LoadData();
    EXPECT_EQ(saved.User().gem, granted) << "the gifts and the count are saved before any reveal";
  }
  ASSERT_EQ(store->ledger().size(), 1u);
  EXPECT_FALSE(store->ledger()[0].confirmed) << "the store confirms only after a later save";
  // The game ends here, before the store hears of the delivery.
  IAPManager::Instance().Iap.reset();
  // Acts as the next start: memory is replaced by what was saved, which already includes the
  // grant.
  Data::Game().LoadData();
  Data::Game().OnStart();
  ASSERT_EQ(Data::User().gem, granted);
  auto again = std::make_unique<DesktopStore>();
  DesktopStore* next = again.get();
  IAPManager::Instance().Initialize(std::move(again));
  // Gives the new store time to hand over the unconfirmed purchase.
  engine.StepSeconds(3);
  EXPECT_EQ(Data::User().gem, granted) << "delivered again, granted once";
  // This store object is new and nothing was bought through it, so its single entry is the earlier
  // purchase coming back.
  ASSERT_EQ(next->ledger().size(), 1u);
  EXPECT_TRUE(next->ledger()[0].confirmed) << "the delivery again is confirmed";
}

}  // namespace
}  // namespace qm::lobbytest
