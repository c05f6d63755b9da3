// The pass premium purchase popups: the store's price or the table's, a
// purchase whose gifts and premium are all saved before the first reveal
// (a stop then, and a reload, holds each once), the confirm action run once
// however often the store answers, a failed payment that changes nothing,
// and the pass popup's countdown that runs on under and after it.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "data/shop_data.h"
#include "popups/progress/ui_battle_pass_info_popup.h"
#include "popups/progress/ui_battle_pass_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "progression_fixture.h"
#include "services/iap_manager.h"
#include "ui/widgets/store_price.h"

namespace qm::progresstest {
namespace {

// A store that keeps each purchase's answer for the test to give.
class HeldStore : public IIAP {
 public:
  void Initialize() override {}
  bool IsInitialized() const override { return true; }
  // The payment stays open until the test calls pending, so a test decides when the answer comes,
  // what it is and how often. A further purchase would replace the held callback, while asked
  // keeps the full list of product ids.
  void OnProductPurchase(const std::string& productId, std::function<void(eResult)> callback) override {
    asked.push_back(productId);
    pending = std::move(callback);
  }
  void RestorePurchases(std::function<void(const std::string&)>) override {}
  std::string GetProductsLocalizedPriceName(const std::string&) const override { return {}; }
  std::vector<std::string> asked;
  std::function<void(eResult)> pending;
};

// The pass's package with three gifts: 100 gems, 300 gold, 20 gems.
const std::vector<std::pair<std::string, std::string>> kThreeGiftPass = {
    {R"("log_name": "PremiumSeasonPass", "shop_type": "BattlePassPackage", "condition_type": "None", "condition_key": "", "icon_name": "Img_Shop_5001", "amount_min_list": [100], "amount_max_list": [], "gift_key_list": ["Gift_Gem"])",
     R"("log_name": "PremiumSeasonPass", "shop_type": "BattlePassPackage", "condition_type": "None", "condition_key": "", "icon_name": "Img_Shop_5001", "amount_min_list": [100, 300, 20], "amount_max_list": [], "gift_key_list": ["Gift_Gem", "Gift_Gold", "Gift_Gem"])"}};

// The purchase tests share one path: Start, InstallStore, OpenPass, OpenInfoFromPass, a tap on the
// purchase button, then the answer through the held store.
class BattlePassInfoPopupTest : public ProgressionTest {
 protected:
  // The store and the price lookup are reached through process-wide state that outlives the
  // fixture. Left in place, they would carry over into the next test.
  ~BattlePassInfoPopupTest() override {
    IAPManager::Instance().Iap.reset();
    StorePrice::Bind(nullptr);
  }
  HeldStore& InstallStore() {
    // Moving the unique_ptr does not move the object, so the reference taken first stays valid
    // after the manager becomes the owner, until the destructor resets it.
    auto owned = std::make_unique<HeldStore>();
    HeldStore& store = *owned;
    IAPManager::Instance().Iap = std::move(owned);
    return store;
  }
  UIBattlePassPopupState* OpenPass() {
    UIStateManager::Send(EventName::OpenBattlePassPopup);
    engine.Step();
    StepReal(0.5);
    return Top<UIBattlePassPopupState>();
  }
  UIBattlePassInfoPopupState* OpenInfoFromPass(UIBattlePassPopupState& pass) {
    // Going through the pass's own button gives the info popup the pass's confirm action, which
    // the purchase test counts. The price test sends an empty callback instead.
    Tap(pass.View()->ButtonPremium);
    StepReal(0.5);
    return Top<UIBattlePassInfoPopupState>();
  }
};

TEST_F(BattlePassInfoPopupTest, ThePriceIsTheStoresTextOrElseTheTablesPrice) {
  Start();
  // An empty answer stands for a store without a price and must fall back to the table's 9.99; the
  // second text must appear exactly as the store gave it.
  for (const char* store : {"", "4,99 €"}) {
    // Only the pass's product id gets the text. A popup asking with another key would receive an
    // empty string, show the table's price and fail the second round.
    StorePrice::Bind([store](std::string_view key) { return key == "InAppConsumableBattlePass_1" ? std::string(store) : std::string(); });
    UIStateManager::Send(EventName::OpenBattlePassInfoPopup, PopupCallback());
    engine.Step();
    auto* info = Top<UIBattlePassInfoPopupState>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextOf(info->View()->TextPrice), std::string(store).empty() ? FormatValue(9.99f, "") : std::string(store));
    UIStateManager::Send(EventName::ClosePopup);
    StepReal(0.5);
  }
}

TEST_F(BattlePassInfoPopupTest, APurchaseSavesEveryGiftAndThePremiumBeforeTheFirstRevealAndConfirmsOnce) {
  Start(kThreeGiftPass);
  HeldStore& store = InstallStore();
  UIBattlePassPopupState* pass = OpenPass();
  ASSERT_NE(pass, nullptr);
  UIBattlePassInfoPopupState* info = OpenInfoFromPass(*pass);
  ASSERT_NE(info, nullptr);
  // Balances are taken before the tap, so the checks below measure the whole purchase.
  const int gems = User().gem, gold = User().gold;
  ClearMessages();
  Tap(info->View()->ButtonPurchase);
  EXPECT_EQ(store.asked, std::vector<std::string>{"InAppConsumableBattlePass_1"});
  ASSERT_TRUE(store.pending);
  // A copy, so the same answer can be given twice whatever handling the first one does to the
  // store's held callback.
  auto answer = store.pending;
  // Both answers arrive with no engine step between them, so the repeat must be turned away at
  // once, not a frame later.
  answer(eResult::Success);
  answer(eResult::Success);  // the store repeats itself
  engine.Step();
  EXPECT_EQ(Count(EventName::OnBattlePassReflash), 1) << "the confirm action, once";
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1) << "the first reveal only";
  EXPECT_TRUE(Data::BattlePass().IsPremiumIsPurchased());
  // The first and third gifts give 100 + 20 = 120 gems. All three gifts are already in the balance
  // although just one reveal has opened.
  EXPECT_EQ(User().gem, gems + 120);
  EXPECT_EQ(User().gold, gold + 300);

  // The run stops during the first reveal: the restart holds all of it, once.
  auto saved = SavedProfile();
  // The live balance passed above; the same totals in the saved profile show that the gifts were
  // also written, not just held in memory.
  EXPECT_EQ(saved->User().gem, gems + 120);
  EXPECT_EQ(saved->User().gold, gold + 300);
  EXPECT_TRUE(saved->IsBattlePassPurchased());

  TapThroughRewards(12);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 3);
  // If the reveals granted their gifts again, the gain would be 240 here instead of 120.
  EXPECT_EQ(User().gem, gems + 120) << "revealed, not granted again";
  // The same pointer means the pass popup stayed open underneath; its premium button must have
  // given way without a reopening.
  ASSERT_EQ(Top<UIBattlePassPopupState>(), pass);
  EXPECT_FALSE(Shown(pass->View()->GoPremiumButton));
  EXPECT_TRUE(Shown(pass->View()->GoAfterPremiumFrame));
}

TEST_F(BattlePassInfoPopupTest, AFailedPaymentChangesNothing) {
  Start();
  HeldStore& store = InstallStore();
  UIBattlePassPopupState* pass = OpenPass();
  ASSERT_NE(pass, nullptr);
  UIBattlePassInfoPopupState* info = OpenInfoFromPass(*pass);
  ASSERT_NE(info, nullptr);
  // Gems are enough to watch here: without the three-gift edit the package holds a single gift of
  // 100 gems.
  const int gems = User().gem;
  ClearMessages();
  Tap(info->View()->ButtonPurchase);
  ASSERT_TRUE(store.pending);
  store.pending(eResult::Failure);
  engine.Step();
  // The info popup must still be on top after the failure, as the same object.
  EXPECT_EQ(Top<UIBattlePassInfoPopupState>(), info);
  EXPECT_FALSE(Data::BattlePass().IsPremiumIsPurchased());
  EXPECT_EQ(User().gem, gems);
  EXPECT_EQ(Count(EventName::OnBattlePassReflash), 0);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
}

TEST_F(BattlePassInfoPopupTest, ThePassCountdownRunsOnUnderAndAfterTheInfoPopup) {
  Start();
  UIBattlePassPopupState* pass = OpenPass();
  ASSERT_NE(pass, nullptr);
  UIBattlePassInfoPopupState* info = OpenInfoFromPass(*pass);
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(TextOf(info->View()->TextSeasonTime).empty());
  StepReal(0.3);
  SaveShot(Frame(), "pass_premium");
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  ASSERT_EQ(Top<UIBattlePassPopupState>(), pass);
  // Read after the info popup has closed, so the later change can only come from the pass updating
  // its own label.
  const std::string before = TextOf(pass->View()->TextSeasonTime);
  // The device clock is moved by hand, and the label is compared just for being different, so the
  // test does not depend on the countdown's format.
  engine.device().clock.Advance(std::chrono::seconds(5));
  StepReal(0.5);
  EXPECT_NE(TextOf(pass->View()->TextSeasonTime), before) << "the pass's own timer still ticks";
}

}  // namespace
}  // namespace qm::progresstest
