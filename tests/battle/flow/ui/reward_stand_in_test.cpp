// The reward popup's stand-in: what it is given is granted once, at entry,
// before anything shows (a box's contents drawn once, and the reveal holds
// exactly those), and the reveal changes nothing; a reward already granted
// is revealed without granting; a committed battle win's box is revealed as
// granted from the win popup.
#include <gtest/gtest.h>

#include "battle/flow/ui/ui_game_clear_popup.h"
#include "lobby/tutorial/ui_reward_popup_stand_in.h"
#include "battle_ui_fixture.h"
#include "data/card_data.h"
#include "data/granted_reward.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "tests/data/reward_holding.h"

namespace qm::testing {
namespace {

class RewardScene : public RecordingScene {
 public:
  void OnEvent(EventMessage& msg) override {
    RecordingScene::OnEvent(msg);
    if (msg.Msg == EventName::OpenRewardPopup) AddPopup<UIRewardPopupStandIn>(msg.InParams);
  }
};

class RewardStandInTest : public BattleUITest {
 protected:
  void LoadBattleTables() override { LoadShippedTables(); }
  void SetUp() override {
    BattleUITest::SetUp();
    LeaveScene<RewardScene>();
  }
  Holding Held() { return HeldBy(user()); }
  UIRewardPopupStandIn* Top() { return dynamic_cast<UIRewardPopupStandIn*>(hub->Popup); }
};

TEST_F(RewardStandInTest, WhatItIsGivenIsGrantedOnceAtEntryAndTheRevealShowsThat) {
  struct Case {
    const char* name;
    RewardData reward;
  };
  const Case cases[] = {
      {"gold", RewardData(eRewardType::Gold, 120, "")},
      {"gems", RewardData(eRewardType::Gem, 7, "")},
      {"the win's box", RewardData(std::string_view("Gift_GameClear_1"), 1, eRewardCondition::Arena)},
      {"the season's gift", RewardData(std::string_view(TableData::GetTableArenaDictionary().begin()->season_gift_key), 1,
                                       eRewardCondition::Arena)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Holding before = Held();
    int closes = 0;
    UIStateManager::Send(EventName::OpenRewardPopup, RewardData(c.reward),
                         PopupCallback().SetCloseCallback([&closes] { ++closes; }));
    UIRewardPopupStandIn* popup = Top();
    ASSERT_NE(popup, nullptr);
    // Granted before a frame ran, by exactly what the popup reveals.
    const Holding gift = Granted(popup->Reward);
    EXPECT_NE(gift, Holding{}) << "the reward gives something";
    EXPECT_EQ(Held(), before + gift);
    const Holding granted = Held();
    Run(UIRewardPopupStandIn::RevealSeconds + 0.1f);
    EXPECT_EQ(Top(), nullptr) << "closed after its reveal";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Held(), granted) << "the reveal and the close grant nothing more";
  }
}

TEST_F(RewardStandInTest, ARewardAlreadyGrantedIsRevealedWithoutGrantingAgain) {
  RewardData box(std::string_view("Gift_GameClear_1"), 1, eRewardCondition::Arena);
  ASSERT_NE(box.GetRewardList(), nullptr);
  const Holding before = Held();
  int closes = 0;
  UIStateManager::Send(EventName::OpenRewardPopup, GrantedReward{box}, std::shared_ptr<LogData>(),
                       PopupCallback().SetCloseCallback([&closes] { ++closes; }));
  UIRewardPopupStandIn* popup = Top();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Reward.rewardDataList.size(), box.rewardDataList.size()) << "the contents as granted";
  Run(UIRewardPopupStandIn::RevealSeconds + 0.1f);
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Held(), before);
}

// The win is committed as the battle decides it; the win popup then shows
// the box it granted, and opening it reveals that box and grants nothing.
TEST_F(RewardStandInTest, ACommittedWinsBoxIsRevealedFromTheWinPopupAndNotGrantedAgain) {
  user().clearRewardCount = 0;
  const Holding before = Held();
  ASSERT_TRUE(game().CommitArenaClear());
  ASSERT_TRUE(game().BattleResult.committed);
  ASSERT_TRUE(game().BattleResult.reward.has_value()) << "the day's first win brings the box";
  const Holding committed = Held();
  EXPECT_EQ(committed, before + Granted(game().BattleResult.reward->reward));
  game().CommitArenaClear();
  EXPECT_EQ(Held(), committed) << "a second commit of the same battle does nothing";

  auto* popup = hub->AddPopup<UIGameClearPopupState>(CreateEventParam(PopupCallback()));
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->View(), nullptr);
  ASSERT_EQ(popup->Model->RewardDataList.size(), 1u);
  EXPECT_EQ(popup->Model->RewardDataList[0].rewardDataList.size(), game().BattleResult.reward->reward.rewardDataList.size())
      << "the popup shows the box that was granted";
  popup->View()->OnSkipClick();
  popup->View()->OnOpenBoxClick();
  UIRewardPopupStandIn* reveal = Top();
  ASSERT_NE(reveal, nullptr);
  Run(UIRewardPopupStandIn::RevealSeconds + 0.1f);
  EXPECT_EQ(Held(), committed) << "opening the box grants it no second time";
  LeaveScene<RewardScene>();
}

}  // namespace
}  // namespace qm::testing
