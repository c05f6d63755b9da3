// A returning player's progression road, booted from a saved profile and
// played by touches: the level quest and daily quest tutorials through their
// popup pages (their claims included), a season-pass tier, the day's
// attendance with its video bonus and a trophy-road milestone; the profile
// then read back from disk holds each grant once, with its claim record.
#include <memory>
#include <string>
#include <vector>

#include "data/arena_data.h"
#include "data/attendance_data.h"
#include "data/base_battle_data.h"
#include "data/battle_pass_data.h"
#include "data/quest_data.h"
#include "foundation/game_clock.h"
#include "engine/input/input_state.h"
#include "engine/input/key.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/recycling_list.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "lobby/ui_lobby_arena.h"
#include "lobby/ui_lobby_view.h"
#include "popups/progress/ui_attendance_reward_popup.h"
#include "popups/progress/ui_battle_list_popup.h"
#include "popups/progress/ui_battle_pass_popup.h"
#include "popups/progress/ui_level_quest_popup.h"
#include "popups/progress/ui_quest_popup.h"
#include "popups/pvp_offers_settings/ui_contents_info_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "services/service_settings.h"
#include "tests/app/flow/startup_fixture.h"
#include "tests/data/reward_holding.h"
#include "ui/notice_icon.h"
#include "ui/tutorial_focus_object.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_manager.h"
#include "ui/widgets/ui_battle_list.h"
#include "ui/widgets/ui_battle_pass.h"

namespace qm {
namespace {

using testing::Holding;

// 2027-01-01 00:00 UTC, where the local backend's server clock starts.
constexpr uint64_t kDay = 1798761600000;

struct FixedServerClock : IServerClock {
  uint64_t ServerTimeMilliseconds() const override { return kDay; }
};

class ProgressionRoadTest : public testing::StartupTest {
 protected:
  // The innermost popup of the lobby's scene UI state; null when none.
  static UISubState_Base* Top() {
    UIState_Base* scene = UIStateManager::IsValid() ? UIStateManager::Instance().GetCurState() : nullptr;
    UISubState_Base* top = scene ? scene->Popup : nullptr;
    while (top && top->Popup) top = top->Popup;
    return top;
  }
  template <class T>
  static T* TopAs() {
    return dynamic_cast<T*>(Top());
  }
  static std::string TopName() {
    UISubState_Base* top = Top();
    return top ? top->Type().Name() : "<none>";
  }
  // Steps until the top popup is a shown T.
  template <class T>
  T* WaitFor(double seconds = 3) {
    run.StepUntil([] { return TopAs<T>() && TopAs<T>()->View(); }, int(seconds * 60));
    return TopAs<T>();
  }

  // A finger's tap at a control's centre on the screen.
  void Tap(const Transform& control) {
    const auto* rect = dynamic_cast<const RectTransform*>(&control);
    ASSERT_NE(rect, nullptr) << control.gameObject().name();
    Vector2 at;
    for (const Vector3& corner : rect->GetWorldCorners()) at += WorldToScreenPoint(*rect, corner) * 0.25f;
    TapAt(at);
  }
  void TapAt(Vector2 at) {
    InputState& input = engine.Service<InputState>();
    input.QueuePointer(PointerAction::Press, at.x, at.y);
    run.Step();
    input.QueuePointer(PointerAction::Release, at.x, at.y);
    run.Step();
  }
  void PressBack() {
    InputState& input = engine.Service<InputState>();
    input.QueueKey(kBackKey, true);
    run.Step();
    input.QueueKey(kBackKey, false);
    run.Step();
  }
  // A first look at a popup puts its help bubble over it; the player taps it away.
  void DismissHelp() {
    auto bubble = [] { return TopAs<UIContentsInfoPopupState>(); };
    run.StepUntil(bubble, 60);
    for (int i = 0; i < 3 && bubble(); ++i) {
      run.StepSeconds(0.5);
      UIBaseContentsInfoPopupView* view = bubble()->View();
      Transform* close = view ? view->GoCloseButton.Get() : nullptr;
      ASSERT_TRUE(close && close->gameObject().activeInHierarchy()) << "the bubble shows its close button";
      Tap(*close);
      run.StepSeconds(0.5);
    }
    EXPECT_FALSE(bubble()) << "a tap closes the help bubble";
  }
  // The reward popup the claim opened: what it shows is added to `granted`,
  // then its reveals are tapped through until the claiming popup is back.
  void TakeReward(const std::string& what) {
    auto* reward = WaitFor<UIRewardPopupState>();
    ASSERT_NE(reward, nullptr) << what << " opens its reward; top is " << TopName();
    ASSERT_NE(reward->Model, nullptr);
    granted = granted + testing::Granted(reward->Model->RewardData);
    ++rewardsShown;
    bool revealing = true;
    for (int frame = 0; frame < 60 * 12 && revealing; ++frame) {
      const std::string name = TopName();
      revealing = name.find("UIRewardPopupState") != std::string::npos || name.find("UINewCardPopupState") != std::string::npos ||
                  name.find("UIGetRewardSummaryPopupState") != std::string::npos;
      if (!revealing) break;
      if (frame % 12 == 0)
        TapAt({270, 480});
      else
        run.Step();
    }
    ASSERT_FALSE(revealing) << what << "'s reveal ends";
    run.StepSeconds(1);
  }

  // The back key until the lobby shows no popup.
  void BackToLobby() {
    for (int i = 0; i < 4 && Top(); ++i) {
      PressBack();
      run.StepSeconds(0.5);
    }
    ASSERT_EQ(Top(), nullptr) << "back on the lobby; top is " << TopName();
  }

  static UITutorialState* Tutorial() {
    return UIStateManager::IsValid() ? UIStateManager::Instance().GetSubState<UITutorialState>() : nullptr;
  }
  // The row of the tutorial page now showing; null between pages and when no chapter runs.
  static const TableTutorialData* ShowingRow() {
    UITutorialState* state = Tutorial();
    BaseTutorialStateData* chapter = state && state->Model ? state->Model->CurrentTutorialData.get() : nullptr;
    if (!chapter || !chapter->CurPage || chapter->CurPage->CurrentTableTutorialData != chapter->CurrentTableTutorialData) return nullptr;
    if (chapter->leaveTaskHandle.valid() && Engine::Get().tasks().IsRunning(chapter->leaveTaskHandle)) return nullptr;
    return chapter->CurrentTableTutorialData;
  }
  // Plays a chapter's pages: each marks a button, which the finger taps
  // through the overlay's spotlight. Returns the pages' keys in order.
  std::vector<std::string> PlayChapter(eTutorialType type) {
    std::vector<std::string> pages;
    EXPECT_TRUE(run.StepUntil([&] { return Data::Game().IsTutorial(type) && ShowingRow(); }, 60 * 10))
        << "chapter " << int(type) << " starts; top is " << TopName();
    for (int guard = 0; guard < 20 && Data::Game().IsTutorial(type); ++guard) {
      const TableTutorialData* row = nullptr;
      if (!run.StepUntil([&] { return (row = ShowingRow()) != nullptr || !Data::Game().IsTutorial(type); }, 60 * 5)) break;
      if (!row) break;
      pages.push_back(row->Key);
      run.StepSeconds(1);  // the spotlight's animation
      TutorialFocusObject* marker = TutorialManager::GetFocusObject(row->focus_object_key);
      EXPECT_NE(marker, nullptr) << row->Key << " marks " << row->focus_object_key;
      if (!marker) break;
      Tap(marker->transform());
      run.StepUntil([&] { return ShowingRow() != row; }, 60 * 3);
    }
    return pages;
  }

  static BaseBattleRewardData* Milestone(UserData& user, int index) { return user.arenaList[0]->GetRewardData(index); }

  Holding granted;
  int rewardsShown = 0;
};

TEST_F(ProgressionRoadTest, ATutoredPlayerClaimsEachRewardOnceAndTheReloadedProfileHoldsItOnce) {
  GlobalData::Data().IsShowTutorial = true;
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  run.AcceptTerms();
  // The profile is made on the day the run's server clock starts at.
  engine.device().clock.Set(std::chrono::system_clock::time_point(std::chrono::seconds(kDay / 1000)));
  FixedServerClock planting;
  UtilTime::BindServerClock(&planting);
  Holding planted;
  run.PlantProfile([&](GameData& game) {
    // Every chapter done but the level quest's and the daily quest's.
    for (const EnumEntry& entry : EnumTableOf<eTutorialType>().entries) {
      const auto type = eTutorialType(entry.value);
      if (type != eTutorialType::None && type != eTutorialType::LevelQuest && type != eTutorialType::Quest)
        game.SetForceTutorialComplete(type);
    }
    UserData& user = game.User();
    user.level = 4;
    user.StartSeason();  // the season running now, so no season end comes first
    // The first daily task is done, and the trophies reach the first milestone.
    QuestTaskData& task = game.QuestData().taskDataList[0];
    task.currentValue = task.destinationValue;
    user.trophy = Milestone(user, 0)->rewardTrophy();
    planted = testing::HeldBy(user);
  });
  UtilTime::BindServerClock(nullptr);
  run.hub->autoAnswerSeconds = 0;
  run.Boot();
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running", 60 * 60)) << ::testing::PrintToString(run.log.states) << " top " << TopName();
  ASSERT_TRUE(run.StepUntil([] { return UIStateManager::Instance().IsState<LobbyUI_Running>(); }, 60 * 10));
  run.hub->autoAnswerSeconds = -1;
  ASSERT_EQ(testing::HeldBy(Data::User()), planted) << "the profile loaded as planted";

  // The level quest's chapter: its button, then the first row's claim.
  EXPECT_EQ(PlayChapter(eTutorialType::LevelQuest), (std::vector<std::string>{"Tutorial_1008001", "Tutorial_1008002"}));
  EXPECT_EQ(Data::User().levelQuestRewardedNum, 1) << "level 1's row claimed";
  TakeReward("the level quest's row");
  EXPECT_TRUE(Data::Game().IsTutorialComplete(eTutorialType::LevelQuest));
  BackToLobby();

  // The next chapter waits for the arena tab's next entry: the card tab and back.
  for (const char* tab : {"Focus_Lobby_CardTab", "Focus_Lobby_ArenaTab"}) {
    ASSERT_NE(TutorialManager::GetFocusObject(tab), nullptr) << tab;
    Tap(TutorialManager::GetFocusObject(tab)->transform());
    run.StepSeconds(1);
  }

  // The daily quest's chapter: its button, then the first task's claim.
  EXPECT_EQ(PlayChapter(eTutorialType::Quest), (std::vector<std::string>{"Tutorial_1010001", "Tutorial_1010002"}));
  EXPECT_TRUE(Data::Game().QuestData().taskDataList[0].isReward);
  TakeReward("the first task");
  EXPECT_TRUE(Data::Game().IsTutorialComplete(eTutorialType::Quest));
  run.StepSeconds(2);
  UIManager* manager = UIManager::Instance();
  EXPECT_FALSE(manager->GoSreenLock && manager->GoSreenLock->gameObject().activeSelf()) << "the experience's flight let the screen go";
  BackToLobby();

  UILobbyArenaView* arena = UIStateManager::Instance().GetSubState<UILobbyArenaState>()->View();
  ASSERT_NE(arena, nullptr);

  // The season pass: tier 1's free reward.
  Tap(arena->NoticeButtonBattlePass->transform());
  auto* pass = WaitFor<UIBattlePassPopupState>();
  ASSERT_NE(pass, nullptr) << "the pass button opens the pass; top is " << TopName();
  DismissHelp();
  run.StepSeconds(0.5);
  UIBaseBattlePassRewardFrame* tier = pass->View()->RowOf(1);
  ASSERT_NE(tier, nullptr);
  Tap(tier->FreeRewardCard->transform());
  TakeReward("pass tier 1");
  EXPECT_EQ(Data::BattlePass().rewardFreeTier, 1);
  PressBack();
  run.StepSeconds(1);

  // The day's attendance, then its video bonus.
  Tap(arena->NoticeButtonAttendance->transform());
  auto* attendance = WaitFor<UIAttendanceRewardPopupState>();
  ASSERT_NE(attendance, nullptr) << "the attendance button opens its popup; top is " << TopName();
  DismissHelp();
  UIAttendanceRewardElement& today = *attendance->View()->Elements[0].get();
  Tap(today.ButtonReward->transform());
  TakeReward("attendance day 1");
  Tap(today.ButtonAdsReward->transform());
  run.StepSeconds(1.5);
  TakeReward("attendance day 1's bonus");
  AttendanceData& day = Data::Game().AttendanceDataList()[0];
  EXPECT_TRUE(day.isRewarded);
  EXPECT_EQ(day.adsRewardCount, 1);
  PressBack();
  run.StepSeconds(1);

  // The trophy road, which the lobby opens by its message (as on reaching a
  // new arena): the first milestone of the first arena.
  UIStateManager::Send(EventName::OpenArenaListPopup);
  auto* road = WaitFor<UIArenaListPopupState>();
  ASSERT_NE(road, nullptr);
  DismissHelp();
  run.StepSeconds(0.5);
  UIBaseBattleListRewardFrame* milestone = nullptr;
  for (RecyclingCell* cell : road->View()->Scroll->activeCells())
    if (auto* row = dynamic_cast<UIBaseBattleListRewardFrame*>(cell); row && row->BattleRewardData() == Milestone(Data::User(), 0))
      milestone = row;
  ASSERT_NE(milestone, nullptr) << "the road centres on the claimable milestone";
  Tap(milestone->GoRewardButton->transform());
  TakeReward("the first milestone");
  EXPECT_TRUE(Milestone(Data::User(), 0)->IsRewarded());
  PressBack();
  run.StepSeconds(1);
  EXPECT_EQ(rewardsShown, 6);

  // Saved and read back as a restart reads it: every grant once, every claim recorded.
  const UserData& live = Data::User();
  EXPECT_EQ(testing::HeldBy(live), planted + granted) << "each reward shown was granted once";
  run.StepFrames(3);
  auto saved = std::make_unique<GameData>();
  saved->Initialize();
  saved->LoadData();
  saved->OnStart();
  UserData& back = saved->User();
  EXPECT_EQ(testing::HeldBy(back), planted + granted);
  EXPECT_EQ(back.exp, live.exp);
  EXPECT_EQ(back.level, live.level);
  EXPECT_TRUE(saved->IsTutorialComplete(eTutorialType::LevelQuest));
  EXPECT_TRUE(saved->IsTutorialComplete(eTutorialType::Quest));
  EXPECT_EQ(back.levelQuestRewardedNum, 1);
  EXPECT_TRUE(saved->QuestData().taskDataList[0].isReward);
  EXPECT_EQ(saved->QuestData().taskClearRewardCount, 1);
  EXPECT_EQ(back.battlePassData.rewardFreeTier, 1);
  EXPECT_EQ(back.battlePassData.rewardPrimiumTier, 0);
  EXPECT_TRUE(saved->AttendanceDataList()[0].isRewarded);
  EXPECT_EQ(saved->AttendanceDataList()[0].adsRewardCount, 1);
  EXPECT_FALSE(saved->AttendanceDataList()[1].isRewarded);
  EXPECT_TRUE(Milestone(back, 0)->IsRewarded());
  EXPECT_FALSE(Milestone(back, 1)->IsRewarded());
}

}  // namespace
}  // namespace qm
