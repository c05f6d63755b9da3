// The daily quest popup on a stepped game clock: the chests' hours, the day's
// free change then the priced one, a claim whose item and experience are the
// player's before the reward closes, the level badge's pieces, a due
// tutorial closing the popup without holding the screen, the checks a claim
// message meets again, and another popup's card press.
#include <gtest/gtest.h>

#include "data/quest_data.h"
#include "popups/progress/ui_quest_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "progression_fixture.h"
#include "reward_holding.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_manager.h"

namespace qm::progresstest {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

class QuestPopupTest : public ProgressionTest {
 protected:
  // The device clock (which the game clock follows) at that time of 2027-01-01, UTC.
  void ClockAt(int h, int m, int s) {
    engine.device().clock.Set(std::chrono::system_clock::time_point(std::chrono::seconds(1798761600 + h * 3600 + m * 60 + s)));
  }
  UIQuestPopupState* Open() {
    UIStateManager::Send(EventName::OpenQuestPopup);
    engine.Step();
    StepReal(0.5);
    return Top<UIQuestPopupState>();
  }
  // Steps frames with the clock moving by `step` each, `n` times.
  void Tick(std::chrono::milliseconds step, int n) {
    for (int i = 0; i < n; ++i) {
      engine.device().clock.Advance(step);
      engine.Step();
    }
  }
  QuestData& Quests() { return Game().QuestData(); }
  void Finish(int task) {
    QuestTaskData& t = Quests().taskDataList[size_t(task)];
    t.currentValue = t.destinationValue;
  }
  bool ScreenLocked() const {
    UIManager* m = UIManager::IsValid() ? UIManager::Instance() : nullptr;
    return m && m->GoSreenLock && m->GoSreenLock->gameObject().activeSelf();
  }
};

TEST_F(QuestPopupTest, TheChestsOpenAtNoonAndAtSixWithoutReopening) {
  ClockAt(11, 59, 59);
  Start();
  UIQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  UIQuestPopupView& view = *popup->View();
  ASSERT_EQ(view.GoLocks.size(), 2u);
  EXPECT_TRUE(Shown(view.GoLocks[0]));
  EXPECT_TRUE(Shown(view.GoLocks[1]));
  EXPECT_FALSE(view.CardRewards[1]->isNoticeIconActive);
  EXPECT_EQ(TextOf(view.TextLockRemainTimes[0]), "00:00:01");
  Tick(std::chrono::milliseconds(100), 40);  // past 12:00
  EXPECT_FALSE(Shown(view.GoLocks[0])) << "the second chest opens where it stands";
  EXPECT_TRUE(view.CardRewards[1]->isNoticeIconActive);
  EXPECT_TRUE(Shown(view.GoLocks[1]));
  ClockAt(17, 59, 59);
  Tick(std::chrono::milliseconds(100), 40);
  EXPECT_FALSE(Shown(view.GoLocks[1]));
}

TEST_F(QuestPopupTest, AChestPressOfAnotherPopupOrOneNotDueYetOpensNothing) {
  ClockAt(11, 0, 0);
  Start();
  UIQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  ClearMessages();
  RewardData stranger = Quests().rewardDataList[0];
  Send(EventName::OnRewardCardClick, MakeParamSet(&stranger));
  Send(EventName::OnRewardCardClick, MakeParamSet(&Quests().rewardDataList[1]));  // its hour is to come
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  // The first chest's own card: one grant, taken once.
  Tap(popup->View()->CardRewards[0]);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  EXPECT_TRUE(Quests().rewardDataList[0].isRewarded);
  TapThroughRewards(8);
  Send(EventName::OnRewardCardClick, MakeParamSet(&Quests().rewardDataList[0]));
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
}

TEST_F(QuestPopupTest, TheDaysFirstChangeIsFreeAndTheNextAsksForGems) {
  ClockAt(11, 0, 0);
  Start();
  UIQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  const std::string before = Quests().taskDataList[0].Key;
  Tap(popup->View()->TaskFrames[0]->ButtonChange);
  auto* alert = Top<UIAlertPopupState>();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->Model->Param.PopupButtonMask, int(ePopupButtonType::ConfirmOrCancel));
  EXPECT_EQ(alert->Model->Param.Description(), Format(Text("Localize_Common_23"), 0));
  const int gems = User().gem;
  alert->View()->OnConfirmClick();
  StepReal(0.5);
  EXPECT_NE(Quests().taskDataList[0].Key, before);
  EXPECT_EQ(Quests().changeCount, 1);
  EXPECT_EQ(User().gem, gems) << "free";
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), Text("Localize_Toast_6")), toasts.end());

  Tap(popup->View()->TaskFrames[1]->ButtonChange);
  alert = Top<UIAlertPopupState>();
  ASSERT_NE(alert, nullptr);
  const int price = TableData::GetDefineInt("DefineValue_QUEST_TASK_CHANGE_PRICE");
  EXPECT_EQ(alert->Model->Param.PopupButtonMask, int(ePopupButtonType::PurchaseOrClose));
  EXPECT_EQ(alert->Model->Param.Description(), Format(Text("Localize_Common_24"), price));
}

// A priced change the gems cannot pay: the shortfall alert comes up, the
// task stays and the change is not counted.
TEST_F(QuestPopupTest, APricedChangeWhosePaymentFailsChangesAndCountsNothing) {
  ClockAt(11, 0, 0);
  Start();
  Quests().changeCount = 1;  // the day's free change is used
  UIQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  User().gem = 0;
  const std::string before = Quests().taskDataList[1].Key;
  Tap(popup->View()->TaskFrames[1]->ButtonChange);
  auto* alert = Top<UIAlertPopupState>();
  ASSERT_NE(alert, nullptr);
  ASSERT_EQ(alert->Model->Param.PopupButtonMask, int(ePopupButtonType::PurchaseOrClose));
  const int price = TableData::GetDefineInt("DefineValue_QUEST_TASK_CHANGE_PRICE");
  ClearMessages();
  alert->View()->OnPurchaseClick();
  StepReal(0.5);
  EXPECT_EQ(Quests().taskDataList[1].Key, before);
  EXPECT_EQ(Quests().changeCount, 1);
  EXPECT_EQ(User().gem, 0);
  EXPECT_EQ(std::find(toasts.begin(), toasts.end(), Text("Localize_Toast_6")), toasts.end()) << "no change announced";
  auto* shortfall = Top<UIAlertPopupState>();
  ASSERT_NE(shortfall, nullptr) << "the player is told the gems are short";
  EXPECT_NE(shortfall->Model->Param.Description(), Format(Text("Localize_Common_24"), price));
}

TEST_F(QuestPopupTest, AClaimGivesItemAndExperienceBeforeTheRewardClosesThenFliesFourPieces) {
  ClockAt(11, 0, 0);
  Start();
  Finish(0);
  QuestTaskData& task = Quests().taskDataList[0];
  int exp = 0;
  for (const RewardData& r : task.rewardDataList)
    if (r.rewardType == eRewardType::Exp) exp = int(r.amount);
  ASSERT_GE(exp, 4) << "the table's tasks give experience";
  UIQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  const int expBefore = User().exp, levelBefore = User().level;
  const testing::Holding before = testing::HeldBy(User());
  ClearMessages();
  Tap(popup->View()->TaskFrames[0]->ButtonReward);
  auto* reward = Top<UIRewardPopupState>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->Model->RewardData.rewardTiming, eRewardTiming::QuestAchieve);
  EXPECT_TRUE(task.isReward);
  EXPECT_EQ(Quests().taskClearRewardCount, 1);
  // The experience is there at the claim, as is the item.
  EXPECT_TRUE(User().exp != expBefore || User().level != levelBefore);
  EXPECT_EQ(testing::HeldBy(User()), before + testing::Granted(reward->Model->RewardData));
  EXPECT_EQ(Count(EventName::OnUserLevel), 0);
  TapThroughRewards(8);
  StepReal(1.0);
  EXPECT_EQ(Count(EventName::OnUserLevel), 4) << "one per piece";
  EXPECT_FALSE(ScreenLocked());
  // A second claim message for the same task grants nothing.
  Send(EventName::QuestTaskReward, MakeParamSet(&task));
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
}

TEST_F(QuestPopupTest, ClaimMessagesTheRowWouldRefuseGrantNothing) {
  ClockAt(11, 0, 0);
  Start();
  UIQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  QuestTaskData stranger = Quests().taskDataList[1];
  stranger.currentValue = stranger.destinationValue;
  ClearMessages();
  Send(EventName::QuestTaskReward, MakeParamSet(&Quests().taskDataList[0]));  // not finished
  Send(EventName::QuestTaskReward, MakeParamSet(&stranger));                  // not one of today's
  Send(EventName::QuestTaskReward, MakeParamSet(std::string("Quest")));       // of another type
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_FALSE(Quests().taskDataList[0].isReward);
  // A re-roll of a task not claimed is no re-roll.
  const std::string key = Quests().taskDataList[0].Key;
  Send(EventName::QuestTaskImmediateReflash, MakeParamSet(&Quests().taskDataList[0]));
  EXPECT_EQ(Quests().taskDataList[0].Key, key);
}

TEST_F(QuestPopupTest, ADueTutorialClosesThePopupAndTheScreenIsNotLeftLocked) {
  ClockAt(11, 0, 0);
  Start();
  Finish(0);
  // Zero experience: no piece flies, so nothing may hold the screen.
  for (RewardData& r : Quests().taskDataList[0].rewardDataList)
    if (r.rewardType == eRewardType::Exp) r.amount = 0;
  UIQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  GlobalData::Data().IsShowTutorial = true;
  Game().SetTutorialComplete(eTutorialType::Battle);  // the card upgrade's chapter is due next
  ASSERT_NE(Game().GetStartTutorialType(), eTutorialType::None) << "a new profile has a tutorial due";
  ClearMessages();
  Tap(popup->View()->TaskFrames[0]->ButtonReward);
  TapThroughRewards(8);
  StepReal(1.0);
  EXPECT_EQ(Top<UIQuestPopupState>(), nullptr) << "the tutorial's turn";
  EXPECT_FALSE(ScreenLocked());
  EXPECT_EQ(Count(EventName::OnUserLevel), 0);
}

TEST_F(QuestPopupTest, ANewDayWhileOpenShowsTheNewDaysTasks) {
  ClockAt(23, 59, 0);
  Start();
  UIQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  Finish(0);
  Send(EventName::QuestTaskReward, MakeParamSet(&Quests().taskDataList[0]));
  TapThroughRewards(8);
  ASSERT_TRUE(Quests().taskDataList[0].isReward);
  ClockAt(24, 0, 5);
  Quests().Reflash();
  Send(EventName::OnNewDay);
  EXPECT_FALSE(Quests().taskDataList[0].isReward);
  EXPECT_TRUE(Shown(popup->View()->TaskFrames[0]->GoQuestFrame));
  EXPECT_TRUE(Shown(popup->View()->GoLocks[0])) << "the new day's second chest waits for noon";
}

}  // namespace
}  // namespace qm::progresstest

namespace qm::progresstest {
namespace {

// Drawn headless at 11:00: both later chests under their locks, the first open.
TEST_F(QuestPopupTest, AtElevenBothLocksAreDrawnOverTheirChests) {
  ClockAt(11, 0, 0);
  Start();
  UIQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  StepReal(0.5);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "quest_at_eleven");
  auto pixel = [&](const Component& c, float u = 0.1f, float v = 0.9f) {
    auto corners = dynamic_cast<const RectTransform&>(c.transform()).GetWorldCorners();
    // By default near the top edge, beside the lock's icon: the overlay's own colour.
    const float x = corners[0].x + (corners[2].x - corners[0].x) * u;
    const float y = corners[0].y + (corners[2].y - corners[0].y) * v;
    return frame.GetPixel(int(x), 959 - int(y));
  };
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(Shown(popup->View()->GoLocks[i]));
    const Rgba8 lock = pixel(popup->View()->GoLocks[i]->transform());
    EXPECT_LT(int(lock.r) + lock.g + lock.b, 200) << "lock " << i << " is dark: " << int(lock.r) << "," << int(lock.g) << "," << int(lock.b);
  }
  const Rgba8 open = pixel(popup->View()->CardRewards[0]->transform(), 0.25f, 0.7f);
  EXPECT_GT(int(open.r) + open.g + open.b, 300) << "the first chest is not covered";
}

}  // namespace
}  // namespace qm::progresstest
