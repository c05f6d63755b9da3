// The PvP result popups: the win's reveal, streak line, gold offer and its
// video (taken once), the lobby after the reward popup, a win without a tier
// still leading out; the defeat's crowns and button; the surrender question
// forfeiting the gold before the defeat, without freezing the battle; the
// pictures of the win and the defeat.
#include <gtest/gtest.h>

#include "battle/flow/ui/battle_freeze.h"
#include "battle/flow/ui/ui_game_pvp_result_popup.h"
#include "lobby/tutorial/ui_reward_popup_stand_in.h"
#include "battle_ui_fixture.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"

namespace qm::testing {
namespace {

using WinState = UIBaseGameClearPopupModel::eAnimationState;
using LoseState = UIBaseGameFailedPopupModel::eAnimationState;

// The battle scene's UI state as far as these popups need its router; it
// notes the battle's gold when the give-up reaches it.
class PvPScene : public RecordingScene {
 public:
  static inline int goldAtGiveUp = -1;
  void OnEvent(EventMessage& msg) override {
    RecordingScene::OnEvent(msg);
    if (msg.Msg == EventName::OpenRewardPopup) AddPopup<UIRewardPopupStandIn>(msg.InParams);
    if (msg.Msg == EventName::OnPauseFailedStage) goldAtGiveUp = Data::Game().PvPGold;
  }
};

class PvPResultTest : public BattleUITest {
 protected:
  // The shipped tables with the first tier's gold at 150 and the normal
  // offer always drawn.
  void LoadBattleTables() override {
    LoadShippedTables(
        {{R"("DefineValue_PVP_WIN_REWARD_GOLD_PROBAILITY": {"_tblSchema": "DefineValue", "value": 0.8})",
          R"("DefineValue_PVP_WIN_REWARD_GOLD_PROBAILITY": {"_tblSchema": "DefineValue", "value": 1})"},
         {R"("open_trophy": 0, "tire_num": 1, "reward_gold": 30,)", R"("open_trophy": 0, "tire_num": 1, "reward_gold": 150,)"}});
  }
  void SetUp() override {
    BattleUITest::SetUp();
    LeaveScene<PvPScene>();
    game().PvPStar = 3;
    game().PvPTropy = 30;
  }
  UIGamePvPWinPopupState* OpenWin() {
    auto* popup = hub->AddPopup<UIGamePvPWinPopupState>(CreateEventParam(PopupCallback()));
    EXPECT_TRUE(popup && popup->View());
    if (popup) popup->Model->ShowRewardedVideo = [this](std::function<void(eResult)> done) { videos.push_back(std::move(done)); };
    return popup;
  }
  // The reward popup open now, or null.
  UIRewardPopupStandIn* Reward() { return dynamic_cast<UIRewardPopupStandIn*>(hub->Popup); }
  int Count(std::string_view name) {
    int n = 0;
    for (const RecordingScene::Entry& e : hub->received) n += e.msg == name ? 1 : 0;
    return n;
  }
  std::vector<std::function<void(eResult)>> videos;
};

TEST_F(PvPResultTest, TheWinRevealsCrownsThenItsGoldOffer) {
  UIGamePvPWinPopupState* popup = OpenWin();
  UIGamePvPWinPopupView* view = popup->View();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  EXPECT_TRUE(view->Parts.AnimationStar->IsClip("UIGameClearPopup_Star_3"));
  struct Mark {
    float at;
    WinState state;
  };
  // Banner 3.8 s, crowns 1 s, the reward row 0.5 s: the buttons at 5.3 s.
  const Mark marks[] = {{3.7f, WinState::None},      {3.9f, WinState::Castle},      {4.7f, WinState::Castle},
                        {4.9f, WinState::RewardBox}, {5.2f, WinState::RewardBox}, {5.4f, WinState::Complete}};
  float now = 0;
  for (const Mark& m : marks) {
    Run(m.at - now);
    now = m.at;
    EXPECT_EQ(popup->Model->AnimaionState, m.state) << m.at;
  }
  EXPECT_EQ(view->Parts.UIITTropy->Text->text(), "30");
  EXPECT_FALSE(view->Parts.GoOpenBoxButton->gameObject().activeSelf());
  // The chance of 1 always gives the normal offer.
  EXPECT_TRUE(view->GoAdsNormalGold->gameObject().activeSelf());
  EXPECT_FALSE(view->GoAdsSpecialGold->gameObject().activeSelf());
  EXPECT_EQ(view->TextAdsNormalGoldRate->text(), "X2");
  Run(1);
  ShowOnScreen(*view);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "battle_pvp_win_popup");
  EXPECT_TRUE(Near(frame.GetPixel(315, 378), Rgba8{0x1B, 0x23, 0x38, 255}, 20)) << "the white crowns on their dark plate";
  LeaveScene<PvPScene>();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

TEST_F(PvPResultTest, TheStreakLineShowsFromTheSecondWinInARow) {
  const int add = TableData::GetDefineInt("DefineValue_PVP_CONTINUE_WIN_ADD_CROWN");
  struct Case {
    int streak;  // this win counted
    bool shown;
    int bonus;
  };
  for (Case c : {Case{1, false, 0}, Case{3, true, 2 * add}}) {
    SCOPED_TRACE(c.streak);
    user().pvpContinueWin = c.streak;
    UIGamePvPWinPopupState* popup = OpenWin();
    UIGamePvPWinPopupView* view = popup->View();
    EXPECT_EQ(popup->Model->GetBonusCrown(), c.bonus);
    EXPECT_EQ(view->GoContinueWin->gameObject().activeSelf(), c.shown);
    if (c.shown) {
      const std::string line = view->TextContinueWin->text();
      EXPECT_NE(line.find("2"), std::string::npos) << line;
      EXPECT_NE(line.find(std::to_string(c.bonus)), std::string::npos) << line;
    }
    LeaveScene<PvPScene>();
  }
}

TEST_F(PvPResultTest, TheGoldIsTakenOnceByTheConfirmOrOneWatchedVideo) {
  struct Case {
    std::vector<eResult> videos;  // the results of the videos asked for, in turn
    bool confirm;                 // the plain confirm pressed after them
    float gold;                   // what the reward popup grants
  };
  const Case cases[] = {
      {{}, true, 150},
      {{eResult::Success}, false, 300},
      {{eResult::Failure}, true, 150},
      {{eResult::Success, eResult::Success}, true, 300},  // a second video and the confirm add nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    UIGamePvPWinPopupState* popup = OpenWin();
    UIGamePvPWinPopupView* view = popup->View();
    view->OnSkipClick();
    hub->received.clear();
    videos.clear();
    for (size_t i = 0; i < c.videos.size(); ++i) view->OnOpenBoxClick();
    for (size_t i = 0; i < c.videos.size() && i < videos.size(); ++i) videos[i](c.videos[i]);
    if (c.confirm) view->OnConfirmClick();
    EXPECT_EQ(Count(EventName::OpenRewardPopup), 1) << "one reward popup";
    ASSERT_NE(Reward(), nullptr);
    EXPECT_FLOAT_EQ(Reward()->Reward.amount, c.gold);
    EXPECT_EQ(Reward()->Reward.rewardTiming, eRewardTiming::PvPWinReward);
    EXPECT_EQ(Count(EventName::SetLockClosePopup), 1);
    EXPECT_EQ(Count(EventName::LobbyScene), 0);
    Run(UIRewardPopupStandIn::RevealSeconds + 0.1f);
    EXPECT_EQ(Count(EventName::CloseRewardPopup), 1);
    EXPECT_EQ(Count(EventName::LobbyScene), 1) << "the lobby after the reward popup's last reward";
    LeaveScene<PvPScene>();
  }
}

// The win's gold is granted as the battle decides the win: the popup's
// confirm reveals it without granting it again, and a watched video adds
// only what it multiplies on top.
TEST_F(PvPResultTest, ACommittedWinsGoldIsRevealedAsGrantedAndAVideoAddsOnlyItsExtra) {
  for (const bool video : {false, true}) {
    SCOPED_TRACE(video ? "a watched video" : "the confirm");
    game().BattleResult = BattleResultRecord{};  // a new battle
    const int before = user().gold;
    ASSERT_TRUE(game().CommitPvPClear());
    ASSERT_TRUE(game().BattleResult.reward.has_value());
    EXPECT_EQ(user().gold, before + 150) << "granted with the win";
    UIGamePvPWinPopupState* popup = OpenWin();
    UIGamePvPWinPopupView* view = popup->View();
    view->OnSkipClick();
    if (video) {
      view->OnOpenBoxClick();
      ASSERT_EQ(videos.size(), 1u);
      videos[0](eResult::Success);
      videos.clear();
    } else {
      view->OnConfirmClick();
    }
    ASSERT_NE(Reward(), nullptr);
    EXPECT_FLOAT_EQ(Reward()->Reward.amount, video ? 300 : 150) << "the reveal shows the whole";
    EXPECT_EQ(user().gold, before + (video ? 300 : 150)) << "never the base twice";
    Run(UIRewardPopupStandIn::RevealSeconds + 0.1f);
    EXPECT_EQ(user().gold, before + (video ? 300 : 150));
    LeaveScene<PvPScene>();
  }
}

TEST_F(PvPResultTest, AWinWithoutATierStillLeadsToTheLobby) {
  UIGamePvPWinPopupState* popup = OpenWin();
  popup->Model->RewardDataList.clear();  // no current tier
  hub->received.clear();
  popup->View()->OnOpenBoxClick();
  if (!videos.empty()) videos[0](eResult::Success);
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0) << "a watched video gives nothing";
  popup->View()->OnConfirmClick();
  EXPECT_EQ(Count(EventName::OpenRewardPopup), 0);
  EXPECT_EQ(Count(EventName::LobbyScene), 1);
  popup->View()->OnConfirmClick();
  EXPECT_EQ(Count(EventName::LobbyScene), 1);
  LeaveScene<PvPScene>();
}

TEST_F(PvPResultTest, TheDefeatShowsTheCrownsLostAndItsButtonRunsOnce) {
  int confirms = 0;
  PopupCallback callback;
  callback.onConfirmCallback = [&] { ++confirms; };
  auto* popup = hub->AddPopup<UIGamePvPLosePopupState>(CreateEventParam(std::move(callback)));
  ASSERT_TRUE(popup && popup->View());
  UIGamePvPLosePopupView* view = popup->View();
  Run(2.4f);
  EXPECT_EQ(popup->Model->AnimaionState, LoseState::None);
  Run(0.2f);
  EXPECT_EQ(popup->Model->AnimaionState, LoseState::Trophy);
  Run(0.8f);
  EXPECT_EQ(popup->Model->AnimaionState, LoseState::Trophy);
  Run(0.2f);
  EXPECT_EQ(popup->Model->AnimaionState, LoseState::Complete) << "the button 3.5 s after opening";
  Run(1);
  EXPECT_EQ(view->UIITTropy->Text->text(), "-" + std::to_string(TableData::GetDefineInt("DefineValue_PVP_FAIL_CROWN")));
  ShowOnScreen(*view);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "battle_pvp_lose_popup");
  EXPECT_TRUE(Near(frame.GetPixel(315, 405), Rgba8{0x1B, 0x23, 0x38, 255}, 20)) << "the white crowns on their dark plate";
  view->OnSkipClick();
  EXPECT_EQ(popup->Model->AnimaionState, LoseState::Complete);
  view->OnCloseClick();
  view->OnCloseClick();
  EXPECT_EQ(confirms, 1);

  // A skip right away shows the crowns and the button a second later.
  LeaveScene<PvPScene>();
  popup = hub->AddPopup<UIGamePvPLosePopupState>(CreateEventParam(PopupCallback()));
  popup->View()->OnSkipClick();
  EXPECT_TRUE(popup->View()->AnimationTropyFrame->gameObject().activeSelf());
  EXPECT_FALSE(popup->View()->AnimationButtonFrame->gameObject().activeInHierarchy());
  Run(1.1f);
  EXPECT_TRUE(popup->View()->AnimationButtonFrame->gameObject().activeInHierarchy());
  LeaveScene<PvPScene>();
}

// The defeat shows the crowns the profile lost, which near 0 are fewer than
// the table's share.
TEST_F(PvPResultTest, TheDefeatShowsTheChangeTheLossMadeToTheCrowns) {
  const int share = TableData::GetDefineInt("DefineValue_PVP_FAIL_CROWN");
  ASSERT_GT(share, 5);
  struct Case {
    int held;
    std::string shown;
  };
  const Case cases[] = {{0, "0"}, {5, "-5"}, {100, "-" + std::to_string(share)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    LeaveScene<PvPScene>();
    game().User().pvpTrophy = c.held;
    game().OnFailed_PvP();
    auto* popup = hub->AddPopup<UIGamePvPLosePopupState>(CreateEventParam(PopupCallback()));
    ASSERT_TRUE(popup && popup->View());
    Run(4);
    EXPECT_EQ(popup->View()->UIITTropy->Text->text(), c.shown) << "crowns now " << game().User().pvpTrophy;
    LeaveScene<PvPScene>();
    popup = hub->AddPopup<UIGamePvPLosePopupState>(CreateEventParam(PopupCallback()));
    popup->View()->OnSkipClick();
    EXPECT_EQ(popup->View()->UIITTropy->Text->text(), c.shown) << "skipped";
  }
  LeaveScene<PvPScene>();
}

TEST_F(PvPResultTest, GivingUpForfeitsTheGoldBeforeTheDefeatAndTheBattleGoesOn) {
  game().PvPGold = 80;
  PvPScene::goldAtGiveUp = -1;
  auto* question = hub->AddPopup<UIGamePvPSurrenderPopupState>();
  ASSERT_TRUE(question && question->View());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1) << "not a freezing popup";
  EXPECT_FALSE(BattleFreeze::IsFrozen());
  question->View()->OnCloseClick();
  EXPECT_TRUE(hub->IsEmptyPopup()) << "fight on: the question closes";
  EXPECT_EQ(game().PvPGold, 80);

  question = hub->AddPopup<UIGamePvPSurrenderPopupState>();
  hub->received.clear();
  question->View()->OnConfirmClick();
  EXPECT_TRUE(hub->IsEmptyPopup());
  EXPECT_EQ(Count(EventName::OnPauseFailedStage), 1);
  EXPECT_EQ(PvPScene::goldAtGiveUp, 0) << "the gold is gone before the defeat is written";
}

}  // namespace
}  // namespace qm::testing
