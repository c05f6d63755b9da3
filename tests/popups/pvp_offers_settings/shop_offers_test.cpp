// The piggy bank and the free card pack: an empty bank toasts, a full one
// shines, a purchase grants the bank's gold once and empties it, its toast
// when the reward closes; the pack cycle wraps, an ad take keeps the
// cool-down, the ad button follows the day's limit, a take out of time
// gives nothing, the popup keeps one tick handler on the arena's timer, and
// the analytics of both reach the sink.
#include <gtest/gtest.h>

#include "app/backend_service.h"
#include "app/timer.h"
#include "app/timer_manager.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/ui_free_card_pack_popup.h"
#include "popups/pvp_offers_settings/ui_new_card_popup.h"
#include "popups/pvp_offers_settings/ui_piggy_bank_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_reward_summary_popup.h"
#include "services/log_manager.h"

namespace qm::offertest {
namespace {

// Fixture for both shop popups. It routes the log manager's first front into a local backend, so a
// test can count the analytics a popup sends. That front is a raw pointer to a member, so it has
// to be set and taken away within the fixture's own life.
class ShopOffersTest : public OfferPopupTest {
 protected:
  ShopOffersTest() {
    GlobalData::Data().IsEventLog = true;
    // The backend is already built here, because members are constructed before the constructor's
    // body runs, even though this one is declared at the end of the class.
    LogManager::SetFronts({&backend, nullptr, nullptr});
  }
  // This body runs before the members are destroyed, so the log manager lets go of the backend
  // while it still exists.
  ~ShopOffersTest() override { LogManager::SetFronts({}); }
  ShopPigBankData& Bank() { return *Game().ShopMenuPigBankeData().GetShopData(); }
  // Counts exact name matches. The list is not cleared between steps, so the number covers
  // everything since the fixture was built.
  int Events(std::string_view name) const {
    int n = 0;
    for (const auto& event : backend.events) n += event.name == name ? 1 : 0;
    return n;
  }
  // Closes whatever chain of reward popups lies on top. One popup may need several taps, since a
  // tap during its dealing only completes the dealing. The limit of 20 rounds keeps a popup that
  // will not close from hanging the run; the caller's next check then fails instead.
  void TapRewardsAway() {
    for (int i = 0; i < 20 && (Top<UIRewardPopupState>() || Top<UINewCardPopupState>() || Top<UIGetRewardSummaryPopupState>());
         ++i) {
      StepReal(1);
      TapScreen();
    }
  }
  // A null part reads as hidden, so a false result alone does not prove that the part was bound.
  static bool Shown(const Ref<Transform>& part) { return part && part->gameObject().activeSelf(); }
  LocalBackendService backend;
};

// Sends the payment's success directly instead of going through a store, then follows the gold
// from the bank to the user and the toast from the reward popup's closing.
TEST_F(ShopOffersTest, AnEmptyBankToastsAndAPurchaseGrantsItsGoldOnce) {
  Start();
  UIStateManager::Send(EventName::OpenPiggyBankPopup);
  auto* popup = Top<UIPiggyBankPopupState>();
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(Bank().gold, 0);
  Tap(popup->View()->ButtonPurchase);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), LocalizeManager::Localize("Localize_Toast_77"));
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);

  // One earlier purchase is set so that the capacity starts a step above its base. The assertion
  // after the deposit makes sure all 1200 went in before the later sums rely on it.
  Bank().purchageCount = 1;
  Bank().AddGold(1200);
  ASSERT_EQ(Bank().gold, 1200);
  // Capacity and user gold are read before the purchase, because both change with it.
  const int maxBefore = Bank().GetMaxGold();
  const int gold = User().gold;
  toasts.clear();
  // The payment's success, as the store's answer sends it.
  UIStateManager::Send(EventName::OnShopPigBankPurchase, &Bank());
  // The same answer arrives twice. By then the bank is empty, so the second one must add no gold,
  // no further capacity step and no second toast.
  UIStateManager::Send(EventName::OnShopPigBankPurchase, &Bank());
  EXPECT_EQ(User().gold, gold + 1200) << "exactly the bank, once";
  EXPECT_EQ(Bank().gold, 0);
  // One step more, although the success was sent twice.
  EXPECT_EQ(Bank().GetMaxGold(), maxBefore + TableData::GetDefineInt("DefineValue_BM_PIGBANK_MAX_GOLD_INCRASE"));
  EXPECT_TRUE(toasts.empty()) << "not when the payment ends";
  EXPECT_EQ(popup->View()->TextGold->text(), "0");
  TapRewardsAway();
  // The list was cleared before the purchase, so a size of one also rules out a toast for the
  // repeated answer.
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts.back(), LocalizeManager::Localize("Localize_Toast_78")) << "when the gold's reward popup closes";
  EXPECT_EQ(Top<UIPiggyBankPopupState>(), popup) << "the popup stays with the empty bank";
}

// The capacity is the base plus one step for each purchase, with the purchases clamped to the cap.
TEST_F(ShopOffersTest, TheCapacityGrowsByAStepUpToItsCap) {
  Start();
  const int base = TableData::GetDefineInt("DefineValue_BM_PIGBANK_MAX_GOLD");
  const int step = TableData::GetDefineInt("DefineValue_BM_PIGBANK_MAX_GOLD_INCRASE");
  const int cap = TableData::GetDefineInt("DefineValue_BM_PIGBANK_MAX_PURCHASE_COUNT");
  // Covers no purchase, one, exactly the cap and three beyond it. The last must equal the third:
  // min(cap + 3, cap) leaves cap steps.
  for (int count : {0, 1, cap, cap + 3}) {
    Bank().purchageCount = count;
    EXPECT_EQ(Bank().GetMaxGold(), base + std::min(count, cap) * step) << count;
  }
}

TEST_F(ShopOffersTest, AFullBankShinesOnScreen) {
  Start();
  // Filled before the popup opens, so the checks see what the view sets up on opening, with no
  // refresh message in between.
  Bank().AddGold(Bank().GetMaxGold());
  UIStateManager::Send(EventName::OpenPiggyBankPopup);
  auto* popup = Top<UIPiggyBankPopupState>();
  ASSERT_TRUE(popup && popup->View());
  UIPiggyBankPopupView& view = *popup->View();
  EXPECT_TRUE(Shown(view.GoFull));
  EXPECT_TRUE(view.ShinyEffect->isOn());
  EXPECT_TRUE(view.ShinyEffect->loop());
  EXPECT_EQ(view.TextMaxGold->text(), "MAX " + std::to_string(Bank().GetMaxGold()));
  EXPECT_EQ(view.ImagePurchaseButton->spriteName(), ResourceManager::SpriteName(eButtonSprite::Green));
  EXPECT_FALSE(view.TextPrice->text().empty());
  // Half a second passes before the frame is read, and the colours are compared with a tolerance
  // rather than exactly.
  StepReal(0.5);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "piggy_bank_full");
  // The red "full" badge at the bank's upper right, the green buy button below.
  EXPECT_TRUE(uitest::Near(frame.GetPixel(335, 290), Rgba8{0xE9, 0x4F, 0x64, 255}, 40)) << "the full badge";
  EXPECT_TRUE(uitest::Near(frame.GetPixel(210, 680), Rgba8{0x4C, 0xAF, 0x6A, 255}, 50)) << "the buy button";
}

// A four-key cycle, the pack due now.
const std::vector<std::pair<std::string, std::string>> kFourPacks = {
    {R"("Gift_FreeCardPack_1", "Gift_FreeCardPack_2", "Gift_FreeCardPack_3"])",
     R"("Gift_FreeCardPack_1", "Gift_FreeCardPack_2", "Gift_FreeCardPack_3", "Gift_FreeCardPack_3"])"},
};

// Walks one popup through a free take, a refused free take, two ad takes, a refused ad take and
// the reset. Each part starts from the state the one before left, so the order matters.
TEST_F(ShopOffersTest, TheCycleWrapsAndOnlyAFreeTakeRestartsTheCoolDown) {
  Start(kFourPacks);
  // Index 3 is the last of the four keys, so the next take has to wrap to 0.
  User().freeRewardCardPackIndex = 3;
  User().freeRewardCardPackTime = SerializeDateTime();
  ASSERT_TRUE(User().IsFreeCardPackReward());
  UIStateManager::Send(EventName::OpenFreeCardPackPopup);
  auto* popup = Top<UIFreeCardPackPopupState>();
  ASSERT_TRUE(popup && popup->View());
  UIFreeCardPackPopupView& view = *popup->View();
  EXPECT_FALSE(Shown(view.GoLastReward)) << "the last pack shows no last-pack strip";
  EXPECT_TRUE(Shown(view.GoRewardButton));
  Tap(view.ButtonReward);
  EXPECT_EQ(User().freeRewardCardPackIndex, 0) << "past the last key the cycle starts again";
  EXPECT_FALSE(User().IsFreeCardPackReward()) << "the cool-down runs";
  ASSERT_NE(Top<UIRewardPopupState>(), nullptr);
  EXPECT_EQ(Top<UIRewardPopupState>()->Model->RewardData.rewardTiming, eRewardTiming::FreeCardPack);
  TapRewardsAway();
  EXPECT_TRUE(Shown(view.GoLastReward));
  EXPECT_TRUE(Shown(view.GoCoolTime));
  EXPECT_TRUE(Shown(view.GoAdsButton));
  EXPECT_EQ(view.TextAdsCount->text(), "(0 / 2)");
  StepReal(0.3);
  SaveShot(Frame(), "free_card_pack_cool_down");
  EXPECT_GE(Events("encounter_ad_rv_freecardpack"), 1) << "the ad button's impression";

  // A second free take during the cool-down gives nothing.
  messages.clear();
  // Comparing the whole serialised save shows that the refused take moved no saved field, not just
  // that the index or the gold stayed.
  const std::string before = Game().SaveToCloudJson();
  UIStateManager::Send(EventName::OnFreeCardPackRewardClick);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_EQ(Game().SaveToCloudJson(), before);

  // An ad take moves the cycle on and leaves the cool-down as it was.
  const SerializeDateTime cooled = User().freeRewardCardPackTime;
  // The wrap left the index at 0, so this take brings it to 1 and the day's ad count from 0 to 1.
  UIStateManager::Send(EventName::OnFreeCardPackAdsRewardClick);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  EXPECT_EQ(User().freeRewardCardPackIndex, 1);
  EXPECT_EQ(User().adsFreeRewardCardPackCount, 1);
  EXPECT_EQ(User().freeRewardCardPackTime.Ticks, cooled.Ticks);
  // Events add up over the whole test, so the earlier free take and this ad take together have
  // logged this one once.
  EXPECT_EQ(Events("get_freecardpackreward"), 1);
  TapRewardsAway();

  // At the day's limit the ad button goes, and no ad take is given.
  UIStateManager::Send(EventName::OnFreeCardPackAdsRewardClick);
  TapRewardsAway();
  EXPECT_EQ(User().adsFreeRewardCardPackCount, 2);
  EXPECT_FALSE(Shown(view.GoAdsButton));
  messages.clear();
  UIStateManager::Send(EventName::OnFreeCardPackAdsRewardClick);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_EQ(User().adsFreeRewardCardPackCount, 2);
  // The daily reset brings it back.
  User().adsFreeRewardCardPackCount = 0;
  // Setting the count by hand does not touch the view; this message makes it look at the limit
  // again.
  UIStateManager::Send(EventName::OnFreeCardPackRewardState);
  EXPECT_TRUE(Shown(view.GoAdsButton));
}

TEST_F(ShopOffersTest, ThePopupKeepsOneTickHandlerOnTheArenasTimerAndNoneAfterClosing) {
  Start();
  User().freeRewardCardPackTime = UtilTime::Now();
  ASSERT_FALSE(User().IsFreeCardPackReward());
  // The timer is registered under the popup's key before the popup exists, in the arena's place.
  // The popup has to join this timer rather than make its own, so the handler count taken next is
  // the baseline.
  Timer& timer = TimerManager::Instance().SetTimerRealtime(UIFreeCardPackPopupView::KeyFreeCardPackTimer, UtilTime::Now(),
                                                          User().GetFreeCardPackRemainTime(), 10);
  const size_t own = timer.onEvent.size();
  UIStateManager::Send(EventName::OpenFreeCardPackPopup);
  auto* popup = Top<UIFreeCardPackPopupState>();
  ASSERT_TRUE(popup && popup->View());
  // Each refresh could subscribe again. With one handler from opening and one per refresh the
  // count would be own + 4 instead of own + 1.
  for (int i = 0; i < 3; ++i) UIStateManager::Send(EventName::OnFreeCardPackRewardState);
  EXPECT_EQ(timer.onEvent.size(), own + 1);
  EXPECT_FALSE(popup->View()->TextCoolTime->text().empty());
  StepReal(0.2);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Depth(), 0);
  // Besides the rule itself, this guards the next line, which reads the timer through the
  // reference taken at the start.
  ASSERT_TRUE(TimerManager::Instance().IsTimer(UIFreeCardPackPopupView::KeyFreeCardPackTimer)) << "never stopped here";
  EXPECT_EQ(timer.onEvent.size(), own);
}

}  // namespace
}  // namespace qm::offertest
