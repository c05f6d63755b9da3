// The level quest popup: rows by table place, the claim of the next level
// through the reward popup with the row's own draw, and the claims a button
// would have refused, sent as messages.
#include <gtest/gtest.h>

#include "popups/progress/ui_level_quest_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "progression_fixture.h"
#include "reward_holding.h"
#include "ui/tutorial_manager.h"
#include "ui/widgets/ui_level_quest_frame.h"

namespace qm::progresstest {
namespace {

class LevelQuestPopupTest : public ProgressionTest {
 protected:
  UILevelQuestPopupState* Open() {
    UIStateManager::Send(EventName::OpenLevelQuestPopup);
    engine.Step();
    StepReal(0.5);
    return Top<UILevelQuestPopupState>();
  }
  static UILevelQuestFrame* Row(UILevelQuestPopupState& popup, int dataIndex) {
    RecyclingList* list = popup.View() ? popup.View()->Scroll.get() : nullptr;
    return list ? dynamic_cast<UILevelQuestFrame*>(list->GetCellViewAtDataIndex(dataIndex)) : nullptr;
  }
};

TEST_F(LevelQuestPopupTest, ClaimingLevelThreeGrantsItsRowsRewardAndBringsLevelFourUp) {
  Start();
  User().level = 5;
  User().levelQuestRewardedNum = 2;
  UILevelQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->View(), nullptr);
  EXPECT_EQ(TextOf(popup->View()->TextCurrentLevel), "5");
  EXPECT_EQ(popup->View()->Scroll->numberOfCells(), TableData::GetTableLevelQuestCount());
  // Opened at the first unclaimed level; row i is level i + 1.
  UILevelQuestFrame* row = Row(*popup, 2);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->level, 3);
  EXPECT_EQ(popup->View()->Scroll->startDataIndex(), 2);
  const RewardData shown = row->RewardData;
  ASSERT_NE(shown.rewardType, eRewardType::None);

  const testing::Holding before = testing::HeldBy(User());
  ASSERT_TRUE(row->GoButton);
  Tap(*row->GoButton->GetComponent<Button>());
  EXPECT_EQ(User().levelQuestRewardedNum, 3);
  auto* reward = Top<UIRewardPopupState>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->Model->RewardData.rewardType, shown.rewardType);
  EXPECT_EQ(reward->Model->RewardData.key, shown.key);
  EXPECT_EQ(reward->Model->RewardData.rewardTiming, eRewardTiming::LevelGoal);
  EXPECT_EQ(testing::HeldBy(User()), before + testing::Granted(reward->Model->RewardData));
  TapThroughRewards(8);
  ASSERT_EQ(Top<UILevelQuestPopupState>(), popup);
  StepReal(0.3);
  // Level 4 now sits at the top of the list.
  RecyclingList& list = *popup->View()->Scroll.get();
  EXPECT_LE(list.startDataIndex(), 3);
  EXPECT_GE(list.endDataIndex(), 3);
  EXPECT_NEAR(list.GetCellOffset(3) - list.scrollPosition(), 0.1f * list.viewportSize(), 2.f);
}

TEST_F(LevelQuestPopupTest, ClaimsTheRowWouldRefuseGrantNothing) {
  Start();
  User().level = 5;
  User().levelQuestRewardedNum = 2;
  UILevelQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  const testing::Holding before = testing::HeldBy(User());
  ClearMessages();
  // Ahead of the next level, an already claimed one, past the user level,
  // outside the table, and a parameter of another type.
  for (ParamSet params : {MakeParamSet(5), MakeParamSet(2), MakeParamSet(1), MakeParamSet(0), MakeParamSet(-1),
                          MakeParamSet(std::string("3")), ParamSet()}) {
    Send(EventName::OnLevelQuestRewardClick, std::move(params));
    engine.Step();
  }
  User().levelQuestRewardedNum = 5;  // every reached level claimed: the next lies past the user level
  Send(EventName::OnLevelQuestRewardClick, MakeParamSet(6));
  engine.Step();
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_EQ(Top<UILevelQuestPopupState>(), popup);
  EXPECT_EQ(testing::HeldBy(User()), before);
  EXPECT_EQ(User().levelQuestRewardedNum, 5);

  // The right level, twice in a row: granted once.
  User().levelQuestRewardedNum = 2;
  Send(EventName::OnLevelQuestRewardClick, MakeParamSet(3));
  Send(EventName::OnLevelQuestRewardClick, MakeParamSet(3));
  engine.Step();
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 1);
  EXPECT_EQ(User().levelQuestRewardedNum, 3);
}

TEST_F(LevelQuestPopupTest, ClosingRenewsTheArenaAndTheTutorialMarkerClaimsTheFirstOpenRow) {
  Start();
  User().level = 2;
  User().levelQuestRewardedNum = 0;
  UILevelQuestPopupState* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->View()->FocusFirstReward);
  EXPECT_NE(TutorialManager::GetFocusObject("Focus_LevelQuest_FirstReward"), nullptr);
  popup->View()->FocusFirstReward->onClick().Invoke();
  EXPECT_EQ(User().levelQuestRewardedNum, 1);
  TapThroughRewards(8);
  ClearMessages();
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  EXPECT_EQ(Top<UILevelQuestPopupState>(), nullptr);
  EXPECT_EQ(Count(EventName::OnRefreshLobbyArena), 1);
}

}  // namespace
}  // namespace qm::progresstest
