// The two small currency offers: the ad reward chance (closable only after
// its first seconds, a watched video closes it and grants its amount once at
// its timing, counted for the day and saved with the grant; a failed video
// changes nothing; no town advice while the town is locked) and the simple
// shop (a shortage inside it only toasts; a purchase is paid, granted and
// saved before its reveal, and the popup stays).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "app/backend_service.h"
#include "app/pool_manager.h"
#include "app/localize_manager.h"
#include "data/shop_data.h"
#include "data/table_shop.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "lobby/ui_stand_in_popup.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/ui_ad_reward_chance_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_simple_shop_popup.h"
#include "services/log_manager.h"
#include "services/service_settings.h"
#include "ui/ui_alert_popup.h"

namespace qm::offertest {
namespace {

// Both offers are driven by events, taps and stepped time, and the results are read from the live
// user, the saved profile and the popup on top. The constructor sends analytics to the fixture's
// own backend, which Logged searches, and the destructor undoes the global settings. Each test
// calls Start itself before it opens anything. Grants are compared with the saved profile while
// the reward popup is still up, which is how the tests show that saving does not wait for the
// player to dismiss it.
class CurrencyOffersTest : public OfferPopupTest {
 protected:
  CurrencyOffersTest() {
    GlobalData::Data().IsEventLog = true;
    LogManager::SetFronts({&backend, nullptr, nullptr});
  }
  ~CurrencyOffersTest() override {
    // LogManager was given a pointer to the backend member. The destructor body runs before
    // members are destroyed, so the pointer is dropped while the backend still exists.
    LogManager::SetFronts({});
    // The content lock is global and one test switches it off, so it is put back here for
    // whichever test runs next.
    GlobalData::Data().IsContentLock = true;
  }
  bool Logged(std::string_view name) const {
    return std::any_of(backend.events.begin(), backend.events.end(), [&](const auto& e) { return e.name == name; });
  }
  UIAdRewardChancePopupState* OpenChance(float gems) {
    UIStateManager::Send(EventName::OpenAdRewardChancePopup, RewardData(eRewardType::Gem, gems, "", eRewardCondition::Arena));
    return Top<UIAdRewardChancePopupState>();
  }
  static bool Shown(const Ref<AnimationPlayer>& part) { return part && part->gameObject().activeInHierarchy(); }
  LocalBackendService backend;
};

TEST_F(CurrencyOffersTest, TheChanceRefusesClosingForThreeSecondsAndAWatchedVideoGrantsItsGemsOnce) {
  Start();
  UIAdRewardChancePopupState* popup = OpenChance(50);
  ASSERT_TRUE(popup && popup->View());
  EXPECT_TRUE(Logged("encounter_ad_rv_popup_chance")) << "the impression on entry";
  UIAdRewardChancePopupView& view = *popup->View();
  EXPECT_EQ(view.TextAmount->text(), "50");
  EXPECT_FALSE(Shown(view.AnimationClose)) << "no close control at first";
  // The waits bracket the limit: 2.9 s is just short of 3 s, and the further 0.2 s below brings
  // the total to at least 3.1 s.
  Run(2.9);
  UIStateManager::Send(EventName::ClosePopup);  // the back key
  // One more step gives a delayed close the chance to happen, so a popup that is still there was
  // really refused.
  engine.Step();
  EXPECT_EQ(Top<UIAdRewardChancePopupState>(), popup) << "refused during the first 3 s";
  Run(0.2);
  EXPECT_TRUE(Shown(view.AnimationClose)) << "the close control appears after 3 s";
  SaveShot(Frame(), "ad_reward_chance");

  // The balance and the day's count are noted before the tap, so the checks below measure the
  // change and do not depend on the starting profile.
  const int gems = User().gem, count = User().adsChanceRewardCount;
  // With this flag true, the tap on the ads button ends in a grant without a real ad. The
  // failed-video test sets it to false and gets none.
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Tap(view.ButtonAds);
  StepReal(1.5);
  EXPECT_EQ(Top<UIAdRewardChancePopupState>(), nullptr) << "the chance closed";
  UIRewardPopupState* reward = Top<UIRewardPopupState>();
  ASSERT_TRUE(reward && reward->Model);
  ASSERT_EQ(reward->Model->GetRewardListCount(), 1);
  EXPECT_EQ(reward->Model->rewardList[0].rewardType, eRewardType::Gem);
  EXPECT_EQ(reward->Model->RewardData.rewardTiming, eRewardTiming::PopupAdChance);
  EXPECT_EQ(User().gem, gems + 50);
  EXPECT_EQ(User().adsChanceRewardCount, count + 1);
  EXPECT_TRUE(Logged("watch_ad_rv_popup_chance")) << "the watch";
  // The profile is read back while the reward popup is still on top, before the tap that dismisses
  // it.
  auto saved = SavedProfile();
  EXPECT_EQ(saved->User().gem, gems + 50) << "saved before it shows";
  EXPECT_EQ(saved->User().adsChanceRewardCount, count + 1) << "in the same save";
  StepReal(1);
  // Dismissing the reward must not pay again, so the balance is compared once more after this tap.
  TapScreen();
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(User().gem, gems + 50) << "once";
}

TEST_F(CurrencyOffersTest, AFailedVideoLeavesTheChanceOpenAndGrantsNothing) {
  Start();
  UIAdRewardChancePopupState* popup = OpenChance(50);
  ASSERT_TRUE(popup && popup->View());
  const int gems = User().gem;
  ServiceSettings::Get().adsWatchedWithoutAdapter = false;
  Tap(popup->View()->ButtonAds);
  // The long wait leaves room for a late grant or a late close to show itself before the checks.
  StepReal(8);
  EXPECT_EQ(Top<UIAdRewardChancePopupState>(), popup);
  EXPECT_EQ(User().gem, gems);
  EXPECT_EQ(User().adsChanceRewardCount, 0);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
}

TEST_F(CurrencyOffersTest, AClosedChanceGoesBackToThePoolAndOpensAgainFresh) {
  Start();
  // The spawner is looked up before the popup opens, and its counts are read later to tell a
  // returned copy from a destroyed one.
  Spawner* copies = PoolManager::UIPopupPool() ? PoolManager::UIPopupPool()->Find("UIAdRewardChancePopup") : nullptr;
  ASSERT_NE(copies, nullptr) << "the chance is one of the pooled popups";
  UIAdRewardChancePopupState* popup = OpenChance(50);
  ASSERT_TRUE(popup && popup->View());
  // The address is kept so that the second opening can be shown to use the very same view.
  UIAdRewardChancePopupView* first = popup->View();
  Run(3.1);
  Tap(first->AnimationClose);
  StepReal(1);  // past the closing clip
  ASSERT_EQ(Top<UIAdRewardChancePopupState>(), nullptr) << "its close control closed it";
  EXPECT_TRUE(copies->Owns(first->gameObject())) << "not destroyed";
  // One idle and none spawned means that the single copy came back and that no second one was made
  // beside it.
  EXPECT_EQ(copies->idleCount(), 1u) << "back in the pool";
  EXPECT_EQ(copies->spawnedCount(), 0u);

  // The second opening takes the same copy, drawn and timed anew.
  popup = OpenChance(80);
  ASSERT_TRUE(popup && popup->View());
  UIAdRewardChancePopupView& view = *popup->View();
  EXPECT_EQ(&view, first) << "the pooled copy, not a new one";
  EXPECT_EQ(view.TextAmount->text(), "80");
  EXPECT_FALSE(Shown(view.AnimationClose)) << "the close control hidden again";
  // The first opening ran for more than 3 s. A timer carried over from it would already allow
  // closing here, so the refusal proves that the count restarted.
  Run(2.9);
  PressBackKey();
  EXPECT_EQ(Top<UIAdRewardChancePopupState>(), popup) << "refused again during its first 3 s";
  Run(0.3);
  EXPECT_TRUE(Shown(view.AnimationClose));
  const int gems = User().gem;
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Tap(view.ButtonAds);
  StepReal(1.5);
  EXPECT_EQ(Top<UIAdRewardChancePopupState>(), nullptr);
  // The amounts differ on purpose: a leftover reward from the first opening would add 50, and
  // paying both would add 130, while only 80 is right.
  EXPECT_EQ(User().gem, gems + 80) << "the second opening's amount, once";
  EXPECT_EQ(copies->idleCount(), 1u) << "back again after a watched video";
  EXPECT_EQ(copies->spawnedCount(), 0u);
}

TEST_F(CurrencyOffersTest, TheTownsAdviceShowsOnlyOnceTheTownIsOpen) {
  Start();
  UIAdRewardChancePopupState* popup = OpenChance(50);
  ASSERT_TRUE(popup && popup->View());
  // The lock is checked first, because the locked half of the loop means nothing for a profile
  // that already has the town.
  ASSERT_TRUE(Game().IsLockContents(eLockContentsType::TavredelTab)) << "a new profile has no town";
  const std::string town = LocalizeManager::Localize("Localize_Popup_King_Advice_2");
  for (bool locked : {true, false}) {
    // The flag is changed under the same open popup, so any difference between the two passes
    // comes from the lock alone.
    GlobalData::Data().IsContentLock = locked;
    std::set<std::string> seen;
    // Each refresh may pick another line, so the distinct texts are gathered over 40 draws. With
    // three equally likely lines, the chance of missing one is about 3 * (2/3)^40, or less than
    // one in a million.
    for (int i = 0; i < 40; ++i) {
      popup->View()->OnRefresh();
      seen.insert(popup->View()->TextDesc->text());
    }
    EXPECT_EQ(seen.count(town), locked ? 0u : 1u) << (locked ? "locked" : "open");
    // Two texts while locked and three once open show that the town's line is the only one the
    // lock holds back.
    EXPECT_EQ(seen.size(), locked ? 2u : 3u);
  }
}

TEST_F(CurrencyOffersTest, TheSimpleShopToastsAShortageAndGrantsAPurchaseSavedBeforeItsReveal) {
  Start();
  RegisterLobbyPopups(UIPopupRegistry::Current());  // the payment's alert
  // With no gems, the first purchase is certain to run short.
  User().gem = 0;
  UIStateManager::Send(EventName::OpenSimpleShopPopup);
  UISimpleShopPopupState* shop = Top<UISimpleShopPopupState>();
  ASSERT_TRUE(shop && shop->View());
  StepReal(0.3);  // past the opening clip
  SaveShot(Frame(), "simple_shop");
  UIShopFrame* gold = shop->View()->UIShopGoldFrame.Get();
  ASSERT_TRUE(gold && shop->View()->UIShopGemFrame.Get());
  // The first card must stand for the first row of the gold menu. The name check below confirms
  // the pairing before the row's price is used.
  UIShopElementCard* pack = gold->ElementAt<UIShopElementCard>(0);
  ASSERT_TRUE(pack && pack->ImageButton.get());
  const TableShopData* row = Game().ShopMenuGoldData.shopDataList.front()->TableShopData();
  ASSERT_TRUE(row && row->price_type == ePriceType::Gem);
  EXPECT_EQ(pack->TextName->text(), LocalizeManager::Localize(row->name_key));

  // Taps the payment alert and lets it finish. A failed ASSERT inside a lambda leaves only the
  // lambda, so the calling test goes on to its own checks.
  auto confirm = [&] {
    auto* alert = Top<UIAlertPopupState>();
    ASSERT_TRUE(alert && alert->View());
    Tap(alert->View()->ButtonConfirm);
    StepReal(0.5);
  };
  Tap(*pack->ImageButton.get());
  confirm();
  EXPECT_EQ(Count(EventName::OnToast), 1) << "a shortage only toasts";
  // The one counted event is the test's own opening above, so a shop that answered the shortage by
  // opening itself again would make it two.
  EXPECT_EQ(Count(EventName::OpenSimpleShopPopup), 1) << "and opens no second shop";
  EXPECT_EQ(Top<UISimpleShopPopupState>(), shop);

  // Five gems more than the price, so exactly 5 must remain. A price taken twice or not at all
  // would show in that remainder.
  User().gem = int(row->price) + 5;
  const int goldBefore = User().gold;
  Tap(*pack->ImageButton.get());
  confirm();
  UIRewardPopupState* reward = Top<UIRewardPopupState>();
  ASSERT_TRUE(reward && reward->Model);
  ASSERT_EQ(reward->Model->GetRewardListCount(), 1);
  EXPECT_EQ(reward->Model->rewardList[0].rewardType, eRewardType::Gold);
  // The amount is taken from the reveal and then compared with the change in gold, so the test
  // holds whatever the table's pack contains.
  const int amount = int(reward->Model->rewardList[0].amount);
  EXPECT_GT(amount, 0);
  EXPECT_EQ(User().gold, goldBefore + amount) << "what shows is what was granted";
  EXPECT_EQ(User().gem, 5);
  EXPECT_EQ(SavedProfile()->User().gold, goldBefore + amount) << "saved before it shows";
  StepReal(1);
  TapScreen();
  EXPECT_EQ(Top<UISimpleShopPopupState>(), shop) << "the shop stays";
  EXPECT_EQ(User().gold, goldBefore + amount) << "once";
}

}  // namespace
}  // namespace qm::offertest
