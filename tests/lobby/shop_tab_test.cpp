// The shop tab: which sections it lists and how tall, scrolling to a
// section, and the grants of paid purchases: committed and saved before the
// reward popups reveal them, counted with the purchase, never twice.
#include <gtest/gtest.h>

#include <cmath>

#include "data/profile_storage.h"
#include "shop_fixture.h"

namespace qm::lobbytest {
namespace {

// These tests skip the payment step and speak to the shop state directly. A test marks an entry as
// paid in ShopPurchaseLedger, sends the matching purchase message, and the shop grants the gifts,
// counts the purchase and saves. The reveals then follow as popups, and closing one brings up the
// next. Paid has to come before the message, and again before each further delivery, since one
// payment covers one grant. Saved values are read through a separate GameData, so they show what
// is on disk and not what is in memory.
class ShopTabTest : public ShopFixture {
 protected:
  // The gems of the profile on disk, read by a live state of its own.
  int SavedGems() {
    // Loading into a local object leaves the live game untouched, so it can be called in the
    // middle of a purchase.
    GameData saved;
    saved.LoadData();
    return saved.User().gem;
  }
  int SavedPurchaseCount(std::string_view key) {
    GameData saved;
    saved.LoadData();
    for (auto& e : saved.User().shopMenuPeriodPackageData.shopDataList)
      if (e->Key == key) return e->userPurchaseCount;
    return -1;
  }
  // The auto parameter passes the entry on under its own pointer type, so the message carries the
  // concrete entry class and not a common base.
  void Send(std::string_view msg, auto* entry) { UIStateManager::Send(msg, entry); }
};

TEST_F(ShopTabTest, ListsTheSectionsThePlayerCanBuyFromInOrder) {
  OpenShop([this] { NothingOnOffer(); });
  using T = eShopType;
  const std::vector<T> minimal = {T::None, T::Daily, T::CardBox, T::Gem, T::Gold};
  if (Sections() != minimal) {
    // A personal offer whose condition holds for a new player may stay listed.
    std::vector<T> got = Sections();
    // Whether a personal offer is listed depends on its condition, so it is taken out and the
    // remaining order compared.
    std::erase(got, T::PersonalPackage);
    EXPECT_EQ(got, minimal);
  }
  EXPECT_FLOAT_EQ(ShopView().GetCellViewSize(List(), 0), 50);
  const int daily = shop->Model->IndexOf(T::Daily);
  EXPECT_FLOAT_EQ(ShopView().GetCellViewSize(List(), daily), 1800);
  EXPECT_FLOAT_EQ(ShopView().GetCellViewSize(List(), shop->Model->IndexOf(T::Gem)), 1620);
  EXPECT_FLOAT_EQ(ShopView().GetCellViewSize(List(), shop->Model->IndexOf(T::Gold)), 940);
  EXPECT_FLOAT_EQ(ShopView().GetCellViewSize(List(), shop->Model->IndexOf(T::CardBox)), 970);
  // An index past the end must give the fallback height instead of reading outside the list.
  EXPECT_FLOAT_EQ(ShopView().GetCellViewSize(List(), 99), 150) << "a missing entry";
}

TEST_F(ShopTabTest, EverythingBuyableListsEverySectionAndTheScrollsOnceTheWorkshopStands) {
  // The workshop makes the scrolls available, and the arena record and trophies open up the
  // packages.
  OpenShop([this] {
    if (BuildingSkinData* workshop = Game().BuildingSkinData()) workshop->isExist = true;
    User().bestArena = 10;
    User().trophy = 5000;
  });
  using T = eShopType;
  std::vector<T> got = Sections();
  // This is the full order. A section may be absent from the list, but those present must follow
  // it.
  const std::vector<T> order = {T::None, T::NoAdsPackage, T::ArenaPackage, T::PeriodPackage, T::PersonalPackage,
                                T::Daily, T::CardBox, T::Scroll, T::Gem, T::Gold};
  // Every listed section keeps that order.
  size_t at = 0;
  // The position moves forward and never back: None, Daily, CardBox stop at 0, 5 and 6. An
  // ArenaPackage after Daily would find no match from 5 on, run to 10 and fail.
  for (T type : got) {
    while (at < order.size() && order[at] != type) ++at;
    EXPECT_LT(at, order.size()) << "section " << int(type) << " out of order";
  }
  EXPECT_NE(std::find(got.begin(), got.end(), T::Scroll), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), T::NoAdsPackage), got.end());
  EXPECT_FLOAT_EQ(ShopView().GetCellViewSize(List(), shop->Model->IndexOf(T::NoAdsPackage)), 550);
}

TEST_F(ShopTabTest, AScrollRequestLandsTheSectionTopNearTheViewportTopAndAnAbsentOneStays) {
  OpenShop([this] { NothingOnOffer(); });
  UIStateManager::Send(EventName::OnShopDailyScroll);
  // Stops partway through the scroll, so the list can be seen easing and not jumping straight to
  // its target.
  Run(0.15);
  const int daily = shop->Model->IndexOf(eShopType::Daily);
  // Leaves a gap of 13% of the viewport above the section.
  const float want = List().GetCellOffset(daily) - 0.13f * List().viewportSize();
  EXPECT_TRUE(List().isJumping()) << "still easing";
  Run(0.25);
  // The target can be negative for a section close to the top, and the list cannot scroll above 0.
  EXPECT_NEAR(List().scrollPosition(), std::max(0.f, want), 0.5f);
  UIStateManager::Send(EventName::OnShopGoldScroll);
  Run(0.4);
  const float gold = List().scrollPosition();
  // Being away from the top makes the next check meaningful: a request for an absent section must
  // not send the list back to 0.
  EXPECT_GT(gold, 0);
  UIStateManager::Send(EventName::OnShopPeriodScroll);  // not listed
  Run(0.4);
  EXPECT_FLOAT_EQ(List().scrollPosition(), gold);
}

TEST_F(ShopTabTest, TheFirstGemPurchaseIsDoubledAndTheCountSavedWithIt) {
  OpenShop();
  ShopGemData* pack = Game().ShopMenuGemData().shopDataList.front().get();
  // The expected totals come from the row, so they follow the table. With an amount of 100, the
  // first purchase adds 200 and the second brings the gain to 300.
  const int amount = int(pack->TableShopData()->amount_min_list->at(0));
  const int before = User().gem;
  // Stands in for the payment step, which these tests leave out.
  ShopPurchaseLedger::Current().Paid(pack);
  Send(EventName::OnShopGemPurchase, pack);
  EXPECT_EQ(User().gem, before + 2 * amount);
  EXPECT_EQ(pack->purchaseCount, 1);
  EXPECT_EQ(SavedGems(), before + 2 * amount) << "saved before the reveal";
  ASSERT_EQ(reveals.size(), 1u);
  EXPECT_TRUE(reveals[0].granted);
  // The popup has to show the doubled amount, the same as was granted.
  EXPECT_EQ(int(reveals[0].reward.amount), 2 * amount);
  // The first payment was used up by its delivery, so the second purchase needs its own.
  ShopPurchaseLedger::Current().Paid(pack);
  Send(EventName::OnShopGemPurchase, pack);
  EXPECT_EQ(User().gem, before + 3 * amount) << "the second is not doubled";
}

TEST_F(ShopTabTest, AThreeGiftPackageIsSavedWholeBeforeItsFirstRevealAndRevealedInOrder) {
  OpenShop();
  ShopArenaPackageData* arena = Game().ShopMenuArenaPackageData.shopDataList.front().get();
  // The popup counts below rest on this row having three gifts.
  ASSERT_EQ(arena->TableShopData()->gift_key_list->size(), 3u);
  const int gems = User().gem;
  ShopPurchaseLedger::Current().Paid(arena);
  Send(EventName::OnShopArenaPackagePurchase, arena);
  const int granted = User().gem;
  // A lower bound, because the box's contents may add gems to the 300.
  EXPECT_GE(granted, gems + 300) << "the gems, and any the box held";
  EXPECT_EQ(arena->userPurchaseCount, 1);
  EXPECT_EQ(SavedGems(), granted) << "every gift is on disk before the first popup";
  // The popup opens on the next step, while the grant and the save above were complete without
  // one.
  engine.Step();
  ASSERT_EQ(reveals.size(), 1u) << "one popup at a time";
  EXPECT_EQ(reveals[0].reward.rewardType, eRewardType::Gem);
  CloseTopPopup();
  ASSERT_EQ(reveals.size(), 2u);
  EXPECT_TRUE(reveals[1].reward.IsBox());
  EXPECT_FALSE(reveals[1].reward.rewardDataList.empty()) << "the box shows the contents it granted";
  // Closes the box and then the third gift, which ends the chain.
  CloseTopPopup();
  CloseTopPopup();
  EXPECT_EQ(reveals.size(), 3u);
  EXPECT_EQ(Count(EventName::OnRefreshGoods) >= 3, true);
  EXPECT_EQ(User().gem, granted) << "the reveals granted nothing more";
  
}

TEST_F(ShopTabTest, ClearingThePopupsAfterTheFirstLosesNoGiftAcrossAReload) {
  OpenShop();
  ShopArenaPackageData* arena = Game().ShopMenuArenaPackageData.shopDataList.front().get();
  const int gems = User().gem;
  ShopPurchaseLedger::Current().Paid(arena);
  Send(EventName::OnShopArenaPackagePurchase, arena);
  const int granted = User().gem;
  ASSERT_GE(granted, gems + 300);
  engine.Step();
  // Throws away the open popup and the rest of the chain. The gifts must not depend on them, as
  // they were granted and saved when the message arrived.
  UIStateManager::Send(EventName::ClearPopup);
  engine.Step();
  EXPECT_TRUE(popups.empty());
  GameData saved;
  saved.LoadData();
  EXPECT_EQ(saved.User().gem, granted);
  EXPECT_EQ(User().gem, granted);
}

TEST_F(ShopTabTest, APersonalOfferToastsAfterItsLastPopupAndBeforeTheLastGoodsRefresh) {
  OpenShop();
  auto& offers = Game().ShopMenuPersonalPackageData().shopDataList;
  ShopPersonalPackageData* offer = nullptr;
  // Two gifts mean two popups, so there is one close before the last and one that ends the chain.
  for (auto& e : offers)
    if (e->TableShopData() && e->TableShopData()->gift_key_list->size() == 2) offer = e.get();
  ASSERT_NE(offer, nullptr);
  AddText("Localize_Toast_76", "Special offer purchased!");
  ShopPurchaseLedger::Current().Paid(offer);
  Send(EventName::OnShopPersonalPackagePurchase, offer);
  engine.Step();
  CloseTopPopup();
  // The first popup's close has already sent a goods refresh. It is cleared so that the search
  // below finds the one after the last popup.
  messages.clear();
  EXPECT_TRUE(toasts.empty());
  CloseTopPopup();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], "Special offer purchased!");
  // The positions in the log give the order in which the two messages were sent.
  auto toast = std::find(messages.begin(), messages.end(), "OnToastMessage");
  auto refresh = std::find(messages.begin(), messages.end(), "OnRefreshGoods");
  EXPECT_LT(toast - messages.begin(), refresh - messages.begin());
}

TEST_F(ShopTabTest, PackageRewardOfAnEmptyRowCompletesAtOnceAndAShortAmountListCountsOne) {
  OpenShop();
  TableShopData row = *Game().ShopMenuArenaPackageData.shopDataList.front()->TableShopData();
  int completed = 0;
  TableShopData empty = row;
  empty.gift_key_list = std::vector<std::string>{};
  UILobbyShopState::PackageReward(0, empty, eRewardTiming::ShopArenaPack, [&] { ++completed; });
  // The callback has run by the time the call returns, without a step or a popup.
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(reveals.empty());

  TableShopData shortRow = row;
  // Three gifts against one amount: the first grants 7, the second falls back to 1 and the third
  // has no row, so 8 gems in all.
  shortRow.gift_key_list = std::vector<std::string>{"Gift_Gem", "Gift_Gem", "Gift_Without_Row"};
  shortRow.amount_min_list = std::vector<float>{7};
  const int gems = User().gem;
  UILobbyShopState::PackageReward(0, shortRow, eRewardTiming::ShopArenaPack, [&] { ++completed; });
  EXPECT_EQ(User().gem, gems + 7 + 1) << "the missing amount counts 1; the unknown gift grants nothing";
  engine.Step();
  CloseTopPopup();
  CloseTopPopup();
  EXPECT_EQ(reveals.size(), 2u) << "the gift without a row shows nothing and the chain goes on";
  // One completion came from the empty row and one from this chain, so neither ran its callback
  // twice.
  EXPECT_EQ(completed, 2);
}

TEST_F(ShopTabTest, PurchaseMessagesAreCheckedAgainstPaymentsAndWhatIsForSale) {
  OpenShop();
  ShopArenaPackageData* arena = Game().ShopMenuArenaPackageData.shopDataList.front().get();
  // Reaching the row's limit takes the package off sale, which leaves a payment as the one reason
  // to grant it.
  arena->userPurchaseCount = arena->TableShopData()->purchase_count;  // sold out
  ASSERT_FALSE(arena->CanPurchase());
  const int gems = User().gem;
  Send(EventName::OnShopArenaPackagePurchase, arena);
  EXPECT_EQ(User().gem, gems) << "no payment, not for sale: nothing";
  // A recorded payment outweighs the sale check, because the player has already paid by the time
  // the message comes.
  ShopPurchaseLedger::Current().Paid(arena);
  Send(EventName::OnShopArenaPackagePurchase, arena);
  const int granted = User().gem;
  EXPECT_GE(granted, gems + 300) << "a paid one is granted even once sold out";
  // The same message once more without a new Paid: the payment is spent and the entry is still
  // sold out.
  Send(EventName::OnShopArenaPackagePurchase, arena);
  EXPECT_EQ(User().gem, granted) << "a second delivery of that payment is refused";

  ShopDailyData* slot = Game().ShopMenuDailyData().shopDataList.front().get();
  // The slot is marked as taken by hand and no payment is recorded, so nothing entitles it to a
  // grant.
  slot->rewardData.isRewarded = true;
  const int gold = User().gold;
  Send(EventName::OnShopDailyBoxPurchase, slot);
  EXPECT_EQ(User().gold, gold) << "a taken slot is not granted again";
}

TEST_F(ShopTabTest, TheFreeDailyRefreshWorksOnlyWhileTheMenuAllowsOne) {
  // A new profile's first fill counts as the day's refresh; the shop's entry refills and stamps it.
  OpenShop([this] { Game().ShopMenuDailyData().ReflashShopDailyDataList(); });
  ShopMenuDailyData& daily = Game().ShopMenuDailyData();
  ASSERT_TRUE(daily.CanReflash());
  UIStateManager::Send(EventName::OnShopDailyReflashAll);
  EXPECT_EQ(daily.reflashCount, 1);
  const std::string first = daily.shopDataList[1]->Key + std::to_string(daily.shopDataList[1]->rewardData.amount);
  // Both further requests come after the day's refresh is used, so the count has to stay at 1.
  UIStateManager::Send(EventName::OnShopDailyReflashAll);
  UIStateManager::Send(EventName::OnShopDailyReflashAll);
  EXPECT_EQ(daily.reflashCount, 1) << "no endless free refreshes";
  UIShopDailyFrame* frame = Section<UIShopDailyFrame>(eShopType::Daily);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->GoNotAdsButton.get());
  // A template without this button passes as well as one that hides it.
  EXPECT_FALSE(frame->GoAdsButton.get() && frame->GoAdsButton->activeSelf());
  EXPECT_TRUE(frame->GoNotAdsButton.get() && frame->GoNotAdsButton->activeSelf());
}

TEST_F(ShopTabTest, ANewDayRefillsTheDailySlotsAndShowsTheListFromTheTop) {
  OpenShop();
  // Moves the list away from the top first, or the final position of 0 would prove nothing.
  ShopView().OnScroll(eShopType::Gold, 0);
  engine.Step();
  ASSERT_GT(List().scrollPosition(), 0);
  ShopMenuDailyData& daily = Game().ShopMenuDailyData();
  // This flag tells old slots from new ones: it can be false again only if the day change refilled
  // the list.
  daily.shopDataList.front()->rewardData.isRewarded = true;
  // A stamp two days old makes the slots out of date whatever the time of day the test runs.
  daily.shopDailyTime = SerializeDateTime(UtilTime::Now() - TimeSpan::FromDays(2));
  UIStateManager::Send(EventName::OnNewDay);
  engine.Step();
  EXPECT_FLOAT_EQ(List().scrollPosition(), 0);
  // The front slot is fetched again from the list, since the refill may have replaced the entry.
  EXPECT_FALSE(daily.shopDataList.front()->rewardData.isRewarded);
}

}  // namespace
}  // namespace qm::lobbytest
