// The package offers outside the shop tab: the personal offer refuses to
// close for its first seconds; its purchase holds every gift and the count in
// the profile on disk before the first of its reveals, which follow one
// another; a gem shortfall leads to the simple shop. The booster package
// grants its booster once and leaves, closes on a restore, and shows an empty
// element for a booster no package gives.
#include <gtest/gtest.h>

#include <memory>

#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "lobby/ui_stand_in_popup.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/ui_package_offer_popups.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_simple_shop_popup.h"
#include "ui/ui_alert_popup.h"

namespace qm::offertest {
namespace {

// The first personal offer priced 100 gems, with three gifts: 30 gold, 100 gems, 200 gold.
const std::vector<std::pair<std::string, std::string>> kThreeGiftOffer = {
    {R"("price": 1.99, "worth": 5, "condition_min": 0, "condition_max": 100, "inapp_key": "InAppConsumablePersonalPackage_1", "price_type": "Cash")",
     R"("price": 100, "worth": 5, "condition_min": 0, "condition_max": 100, "inapp_key": "", "price_type": "Gem")"},
    {R"("amount_min_list": [30, 100], "amount_max_list": [], "gift_key_list": ["Gift_GoldRate", "Gift_Gem"])",
     R"("amount_min_list": [30, 100, 200], "amount_max_list": [], "gift_key_list": ["Gift_Gold", "Gift_Gem", "Gift_Gold"])"},
};

// Drives the personal offer and the booster package through the messages and button taps the game
// uses, then compares the live profile with one loaded again from disk. The personal offer tests
// call StartOffer first, since it fills `offer` and `promo`. Both are borrowed pointers: `offer`
// points into the live game's shop list, and once the popup has closed `promo` serves only for
// comparison.
class PackageOffersTest : public OfferPopupTest {
 protected:
  void StartOffer(int gems) {
    // The edits go in before the tables are loaded, and each replaces only the first match of its
    // text. The price and gifts therefore land on the first entry with that exact wording, and a
    // change to the shipped wording stops Start at its assertion.
    Start(kThreeGiftOffer);
    RegisterLobbyPopups(UIPopupRegistry::Current());  // the payment's alerts
    for (auto& entry : Game().ShopMenuPersonalPackageData().shopDataList)
      if (entry && entry->Key == "Shop_8001") offer = entry.get();
    ASSERT_NE(offer, nullptr);
    // Set after Start has loaded the profile and before the popup opens, so the later sums begin
    // from known balances.
    User().gem = gems;
    User().gold = 50;
    UIStateManager::Send(EventName::OpenPersonalPackagePromotionPopup, offer);
    promo = Top<UIPersonalPackagePromoPopupState>();
    ASSERT_TRUE(promo && promo->View() && promo->View()->Element.Get());
    StepReal(0.3);  // past the opening clip
  }
  // Confirms whichever alert is on top, so one helper serves both the price question and the
  // shortfall question when called twice. The half second lets the popup chain move on before the
  // next Top call reads it.
  void Confirm() {
    auto* alert = Top<UIAlertPopupState>();
    ASSERT_TRUE(alert && alert->View());
    Tap(alert->View()->ButtonConfirm);
    StepReal(0.5);
  }
  // Looks at the whole hierarchy: a part under a hidden parent counts as not shown, and so does an
  // empty reference.
  static bool Shown(const Ref<AnimationPlayer>& part) { return part && part->gameObject().activeInHierarchy(); }

  ShopPersonalPackageData* offer = nullptr;
  UIPersonalPackagePromoPopupState* promo = nullptr;
};

TEST_F(PackageOffersTest, APersonalOfferHoldsEveryGiftAndItsCountBeforeTheFirstOfItsReveals) {
  StartOffer(500);
  EXPECT_EQ(promo->View()->Element->ShownRewards().size(), 3u) << "the three gifts on the element";
  EXPECT_FALSE(Shown(promo->View()->AnimationClose));
  // Only the 0.3 s of the opening clip has passed here, well inside the 2 s in which closing is
  // refused.
  UIStateManager::Send(EventName::ClosePopup);  // the back key
  engine.Step();
  EXPECT_EQ(Top<UIPersonalPackagePromoPopupState>(), promo) << "refused during the first 2 s";
  Run(2.1);
  EXPECT_TRUE(Shown(promo->View()->AnimationClose)) << "closable after 2 s";
  SaveShot(Frame(), "personal_offer");

  ASSERT_TRUE(promo->View()->Element->ImageButton.get());
  Tap(*promo->View()->Element->ImageButton.get());
  Confirm();
  EXPECT_EQ(Top<UIPersonalPackagePromoPopupState>(), nullptr) << "the offer left";
  ASSERT_NE(Top<UIRewardPopupState>(), nullptr);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1) << "one reveal at a time";
  // Both gold gifts are in at once, 30 + 200 = 230 on top of the starting 50, although only the
  // first reveal has opened.
  EXPECT_EQ(User().gold, 50 + 230);
  // The price and the gem gift cancel out, so 500 alone does not prove a purchase; the gold and
  // the purchase count do.
  EXPECT_EQ(User().gem, 500 - 100 + 100);
  EXPECT_EQ(offer->userPurchaseCount, 1);
  // A kill now: the restart holds all three gifts, bought once.
  auto saved = SavedProfile();
  EXPECT_EQ(saved->User().gold, 50 + 230);
  EXPECT_EQ(saved->User().gem, 500);
  ShopPersonalPackageData* kept = nullptr;
  // The reloaded profile has its own shop list, so the entry is looked up there by key; `offer`
  // would show the live game's count.
  for (auto& entry : saved->ShopMenuPersonalPackageData().shopDataList)
    if (entry && entry->Key == "Shop_8001") kept = entry.get();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->userPurchaseCount, 1);

  // The bound of 20 makes a reveal that never closes fail the checks below instead of hanging the
  // test.
  for (int i = 0; i < 20 && Top<UIRewardPopupState>(); ++i) {
    StepReal(1);
    TapScreen();
  }
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 3) << "three reveals, one after another";
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(User().gold, 50 + 230) << "revealed, not granted again";
  EXPECT_EQ(offer->userPurchaseCount, 1);
}

TEST_F(PackageOffersTest, AGemShortfallOnAPersonalOfferLeadsToTheSimpleShop) {
  StartOffer(10);
  Tap(*promo->View()->Element->ImageButton.get());
  Confirm();  // the price
  Confirm();  // the shortfall's way to the shop
  EXPECT_NE(Top<UISimpleShopPopupState>(), nullptr);
  EXPECT_EQ(Count(EventName::OpenSimpleShopPopup), 1);
  // The price of 100 against 10 gems leaves no trace: nothing deducted, nothing counted and no
  // reveal.
  EXPECT_EQ(User().gem, 10);
  EXPECT_EQ(offer->userPurchaseCount, 0);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
}

TEST_F(PackageOffersTest, TheBoosterPackageGrantsOnceClosesOnARestoreAndIsEmptyForABoosterNoPackageGives) {
  Start();
  int closes = 0;
  auto open = [&](eRewardType type) {
    // The callback counts into the one `closes` shared by every popup this lambda opens, so its
    // value is checked before the next one opens.
    UIStateManager::Send(EventName::OpenBoostPackagePopup, type, PopupCallback().SetCloseCallback([&] { ++closes; }));
    return Top<UIBoostPackagePopupState>();
  };
  UIBoostPackagePopupState* popup = open(eRewardType::CardPackBooster);
  ASSERT_TRUE(popup && popup->View() && popup->View()->Element.Get());
  ShopGrowthBoosterPackageData* package = Game().ShopMenuGrowthBoosterPackageData().GetProduct(eRewardType::CardPackBooster);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(popup->Model->ShopData, package);
  EXPECT_EQ(popup->View()->Element->ShownRewards().size(), 1u);
  StepReal(0.3);
  SaveShot(Frame(), "booster_package");
  // The store's answer, twice.
  UIStateManager::Send(EventName::OnShopGrowthBoosterPackagePurchase, package);
  // The repeated answer must change nothing: the count stays 1, the close callback runs once and a
  // single reveal opens.
  UIStateManager::Send(EventName::OnShopGrowthBoosterPackagePurchase, package);
  EXPECT_EQ(Top<UIBoostPackagePopupState>(), nullptr);
  EXPECT_TRUE(Game().HasReward(eRewardType::CardPackBooster));
  EXPECT_EQ(package->userPurchaseCount, 1) << "bought once";
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  for (int i = 0; i < 10 && Top<UIRewardPopupState>(); ++i) {
    StepReal(1);
    TapScreen();
  }

  popup = open(eRewardType::ExpBooster);
  ASSERT_NE(popup, nullptr);
  UIStateManager::Send(EventName::OnRestore);
  EXPECT_EQ(Top<UIBoostPackagePopupState>(), nullptr) << "a restore closes it";

  // Gold is a reward type but no growth booster package gives it, so the popup opens with a view
  // and a null ShopData.
  popup = open(eRewardType::Gold);
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(popup->Model->ShopData, nullptr);
  EXPECT_TRUE(popup->View()->Element->ShownRewards().empty()) << "an empty element";
  // Drops the messages recorded so far, so the alert count below covers only the tap on the empty
  // element.
  messages.clear();
  StepReal(0.3);
  Tap(*popup->View()->Element->ImageButton.get());
  EXPECT_EQ(Count(EventName::OpenAlertPopup), 0) << "whose buy does nothing";
  EXPECT_EQ(Top<UIBoostPackagePopupState>(), popup);
}

}  // namespace
}  // namespace qm::offertest
