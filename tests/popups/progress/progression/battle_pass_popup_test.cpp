// The season pass popups: where the list opens (the header with nothing
// claimed, the lagging track's last claim with premium), a tap past an
// unclaimed tier that scrolls back and claims nothing, a claim through the
// reward popup recorded in the same save, the claims a row would refuse,
// the premium button after a purchase, and the PvP pass's own season clock.
#include <gtest/gtest.h>

#include "app/backend_service.h"
#include "data/battle_pass_data.h"
#include "data/shop_data.h"
#include "foundation/time_span_text.h"
#include "popups/progress/ui_battle_pass_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "progression_fixture.h"
#include "reward_holding.h"
#include "services/log_manager.h"
#include "ui/tutorial_manager.h"

namespace qm::progresstest {
namespace {

// Drives the pass popups through the UI hub as a player would and judges the result from list
// position, toasts, counted messages and the saved profile. A test starts a new profile, then
// writes the stars and the two claim counters straight into the shared pass data, and only then
// opens the popup, since the opening position is chosen from those counters. Messages pile up
// until cleared, so a count covers what was sent since the last clear. A popup pointer is fetched
// again after each close.
class BattlePassPopupTest : public ProgressionTest {
 protected:
  // Hides the base Start so that recording is switched on after it: the settings read during the
  // start may turn analytics off, and the event counts would then stay at zero.
  void Start(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    ProgressionTest::Start(edits);
    RecordEvents();
  }
  UIBattlePassPopupState* Open() {
    UIStateManager::Send(EventName::OpenBattlePassPopup);
    engine.Step();
    StepReal(0.5);
    return Top<UIBattlePassPopupState>();
  }
  // Runs the package's purchase effect directly, with no shop or payment step. A failed ASSERT
  // here leaves only this helper, so the calling test goes on.
  void BuyPremium() {
    ShopBattlePassPackageData* package = User().shopMenuBattlePassData.GetPurchaseData();
    ASSERT_NE(package, nullptr);
    package->OnPurchase();
    ASSERT_TRUE(Data::BattlePass().IsPremiumIsPurchased());
  }
  // Where row `dataIndex` sits below the list's top, as a share of the viewport.
  static float RowAt(UIBattlePassPopupState& popup, int dataIndex) {
    // 0 is the top edge and 1 the bottom. A cell at offset 500 in a list scrolled to 420 with a
    // viewport of 800 gives 80 / 800 = 0.1, the place the popup scrolls a row to.
    RecyclingList& list = *popup.View()->Scroll.get();
    return (list.GetCellOffset(dataIndex) - list.scrollPosition()) / list.viewportSize();
  }
};

TEST_F(BattlePassPopupTest, TheListOpensAtTheHeaderThenAtTheLaggingTracksLastClaim) {
  Start();
  Data::BattlePass().star = 90;
  UIBattlePassPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  RecyclingList& list = *popup->View()->Scroll.get();
  // The extra cell is the header at index 0, which makes a row's data index equal to its tier.
  EXPECT_EQ(list.numberOfCells(), Data::BattlePass().GetBattlePassCount() + 1);
  EXPECT_EQ(list.scrollPosition(), 0) << "nothing claimed: the header row";
  EXPECT_TRUE(Shown(popup->View()->GoPremiumButton));
  EXPECT_FALSE(Shown(popup->View()->GoAfterPremiumFrame));
  EXPECT_EQ(TextOf(popup->View()->TextSeason), Text("Localize_Common_34") + " " + std::to_string(User().season));
  EXPECT_NE(TutorialManager::GetFocusObject("Focus_BattlePass_FirstReward"), nullptr);
  SaveShot(Frame(), "battle_pass");
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);

  BuyPremium();
  // The counters differ on purpose: with 6 free and 3 premium claims, row 3 lands at 0.1 only if
  // the lower counter decides.
  Data::BattlePass().rewardFreeTier = 6;
  Data::BattlePass().rewardPrimiumTier = 3;
  popup = Open();
  ASSERT_NE(popup, nullptr);
  StepReal(0.3);
  EXPECT_NEAR(RowAt(*popup, 3), 0.1f, 0.01f) << "premium bought: the lower of the two counters";
  EXPECT_FALSE(Shown(popup->View()->GoPremiumButton));
  EXPECT_TRUE(Shown(popup->View()->GoAfterPremiumFrame));
}

TEST_F(BattlePassPopupTest, ATapPastAnUnclaimedTierScrollsBackAndClaimsNothing) {
  Start();
  BuyPremium();
  // Stars are plentiful, so the tap on tier 5 can only be refused for its order: with 2 claimed,
  // tier 3 comes next.
  Data::BattlePass().star = 90;  // tier 10 reached
  Data::BattlePass().rewardFreeTier = 2;
  Data::BattlePass().rewardPrimiumTier = 2;
  UIBattlePassPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  StepReal(0.3);
  UIBaseBattlePassRewardFrame* row = popup->View()->RowOf(5);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->FreeRewardCard);
  // The popup already opened with row 2 at 0.1. Without this jump the last check would hold even
  // if the tap scrolled nothing.
  popup->View()->Scroll->JumpToDataIndex(5);  // the player scrolls down
  ClearMessages();
  Tap(*row->FreeRewardCard.get());
  EXPECT_EQ(toasts, std::vector<std::string>{Text("Localize_Toast_18")});
  EXPECT_EQ(Count(EventName::OnBattlePassPrevRewardFree), 1);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_EQ(Data::BattlePass().rewardFreeTier, 2);
  StepReal(0.3);
  EXPECT_NEAR(RowAt(*popup, 2), 0.1f, 0.01f) << "back to the last claimed free tier";
}

TEST_F(BattlePassPopupTest, AClaimGrantsTheRowsRewardAndIsSavedWithIt) {
  Start();
  BuyPremium();
  Data::BattlePass().star = 90;
  Data::BattlePass().rewardFreeTier = 2;
  Data::BattlePass().rewardPrimiumTier = 2;
  UIBattlePassPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  StepReal(0.3);
  struct Track {
    bool premium;
    eRewardTiming timing;
  };
  // Both tracks stand at 2 and each claims tier 3 in the same open popup, the free one first.
  for (const Track& track : {Track{false, eRewardTiming::BattlePassFree}, Track{true, eRewardTiming::BattlePassPremium}}) {
    UIBaseBattlePassRewardFrame* row = popup->View()->RowOf(3);
    ASSERT_NE(row, nullptr);
    ClearMessages();
    // Copied before the tap, so whatever the claim does to the row cannot alter what the reward
    // popup is compared with.
    const RewardData shown = track.premium ? row->PremiumRewardData : row->FreeRewardData;
    const testing::Holding before = testing::HeldBy(User());
    Tap(*(track.premium ? row->PremiumRewardCard : row->FreeRewardCard).get());
    auto* reward = Top<UIRewardPopupState>();
    ASSERT_NE(reward, nullptr) << "premium " << track.premium << (toasts.empty() ? "" : ", toast: " + toasts.back()) << ", sent "
                              << Count(EventName::OnBattlePassRewardFree) + Count(EventName::OnBattlePassRewardPremium);
    EXPECT_EQ(reward->Model->RewardData.key, shown.key);
    EXPECT_EQ(reward->Model->RewardData.rewardType, shown.rewardType);
    EXPECT_EQ(reward->Model->RewardData.rewardTiming, track.timing);
    // The reward popup is still open here: the grant belongs to the claim and does not wait for
    // the player to tap through.
    EXPECT_EQ(testing::HeldBy(User()), before + testing::Granted(reward->Model->RewardData));
    engine.Step();  // the reveal's first frame: the grant's save is written
    auto saved = SavedProfile();
    EXPECT_EQ(track.premium ? saved->User().battlePassData.rewardPrimiumTier : saved->User().battlePassData.rewardFreeTier, 3)
        << "the claim is in the grant's save";
    TapThroughRewards(8);
    ASSERT_EQ(Top<UIBattlePassPopupState>(), popup);
  }
  EXPECT_EQ(Logged("get_battlepassfreereward_03"), 1) << "the free claim only, with its tier";
  // Logged matches by prefix, so this also counts the event ending in _03. One in total means no
  // other tier was logged.
  EXPECT_EQ(Logged("get_battlepassfreereward"), 1);
}

TEST_F(BattlePassPopupTest, ClaimMessagesTheRowsWouldRefuseGrantNothing) {
  Start();
  Data::BattlePass().star = 90;
  Data::BattlePass().rewardFreeTier = 0;
  UIBattlePassPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  const int count = Data::BattlePass().GetBattlePassCount();
  const int open = Data::BattlePass().MaxTier();
  // The later step needs this bound: open + 1 is then at most 10, which 90 stars reach, so stars
  // are not what refuses it.
  ASSERT_LT(open, 10) << "without premium only the season's first days' tiers are open";
  // The messages carry a pointer to this record, so it has to outlive every send below.
  RewardData any;
  const testing::Holding before = testing::HeldBy(User());
  ClearMessages();
  const std::pair<std::string_view, ParamSet> refused[] = {
      {EventName::OnBattlePassRewardFree, CreateEventParam(&any, 2)},           // tier 1 comes first
      {EventName::OnBattlePassRewardFree, CreateEventParam(&any, 0)},           // no tier
      {EventName::OnBattlePassRewardFree, CreateEventParam(&any, count + 1)},   // past the table
      {EventName::OnBattlePassRewardPremium, CreateEventParam(&any, 1)},        // premium not bought
      {EventName::OnBattlePassRewardFree, MakeParamSet(1)},                 // of another shape
      {EventName::OnBattlePassRewardFree, ParamSet()},
  };
  for (const auto& [msg, params] : refused) {
    Send(msg, params);
    // A frame after each message lets a late reaction show up before the counts are read.
    engine.Step();
  }
  // Claimed up to the last open tier: the next is not open yet.
  Data::BattlePass().rewardFreeTier = open;
  Send(EventName::OnBattlePassRewardFree, CreateEventParam(&any, open + 1));
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_EQ(testing::HeldBy(User()), before);
  EXPECT_EQ(Data::BattlePass().rewardFreeTier, open);
  EXPECT_EQ(Data::BattlePass().rewardPrimiumTier, 0);

  // Tier 1 twice, whatever record the message carries: the tier's own reward, once.
  Data::BattlePass().rewardFreeTier = 0;
  RewardData forged(eRewardType::Gem, 100000, "", eRewardCondition::Arena);
  // No frame runs between the two sends, so the counter must move while the first is handled. It
  // goes from 0 to 1, and tier 1 is then no longer the next one.
  Send(EventName::OnBattlePassRewardFree, CreateEventParam(&forged, 1));
  Send(EventName::OnBattlePassRewardFree, CreateEventParam(&forged, 1));
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  auto* reward = Top<UIRewardPopupState>();
  ASSERT_NE(reward, nullptr);
  EXPECT_NE(reward->Model->RewardData.amount, 100000);
  EXPECT_EQ(Data::BattlePass().rewardFreeTier, 1);
}

TEST_F(BattlePassPopupTest, APurchaseRedrawHidesThePremiumButton) {
  Start();
  UIBattlePassPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Shown(popup->View()->GoPremiumButton));
  ClearMessages();
  Tap(popup->View()->ButtonPremium);
  EXPECT_EQ(Count(EventName::OpenBattlePassInfoPopup), 1);
  UIStateManager::Send(EventName::ClearPopup);
  StepReal(0.5);
  popup = Open();
  ASSERT_NE(popup, nullptr);
  BuyPremium();
  // The purchase happened with the popup open; this message is what asks it to redraw.
  Send(EventName::OnBattlePassReflash);
  EXPECT_FALSE(Shown(popup->View()->GoPremiumButton));
  EXPECT_TRUE(Shown(popup->View()->GoAfterPremiumFrame));
  ClearMessages();
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  EXPECT_EQ(Count(EventName::OnRefreshLobbyArena), 1);
}

TEST_F(BattlePassPopupTest, ThePvPPassCountsDownThePvPSeasonNeverBelowZero) {
  Start();
  constexpr int kMask = eTimeSpanFlag::Day | eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second;
  // The next season's number sets the PvP clock apart from the ordinary one. Season 0 is there for
  // the floor, where a negative remainder must read as zero.
  for (int pvpSeason : {User().season + 1, 0}) {
    User().pvpSeason = pvpSeason;
    UIStateManager::Send(EventName::OpenPvPBattlePassPopup);
    // Just one frame passes before the comparison, because the text shows seconds and the expected
    // time is worked out afresh.
    engine.Step();
    auto* popup = Top<UIPvPBattlePassPopupState>();
    ASSERT_NE(popup, nullptr);
    TimeSpan left = User().GetPvPSeasonRemainTime();
    if (left < TimeSpan(0)) left = TimeSpan(0);
    EXPECT_EQ(TextOf(popup->View()->TextSeasonTime), TimeSpanExtensions::ToStringColon(left, kMask)) << "PvP season " << pvpSeason;
    // Guards against the popup showing the ordinary season's clock, which would also look
    // plausible.
    EXPECT_NE(TextOf(popup->View()->TextSeasonTime),
              TimeSpanExtensions::ToStringColon(User().GetSeasonRemainTime(), kMask));
    ClearMessages();
    UIStateManager::Send(EventName::ClosePopup);
    StepReal(0.5);
    EXPECT_EQ(Count(EventName::OnRefreshPvPPopup), 1);
  }
}

}  // namespace
}  // namespace qm::progresstest
