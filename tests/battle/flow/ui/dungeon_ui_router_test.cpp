// The battle scene's running UI state: each popup request opens its popup in
// its way, the battle's end clears what may close, and the back key with no
// popup opens the pause or the surrender question, nothing in a tutorial or
// once the battle stopped.
#include <gtest/gtest.h>

#include "battle/flow/ui/dungeon_ui_states.h"
#include "battle/flow/ui/ui_battle_info_popups.h"
#include "battle/flow/ui/ui_game_clear_popup.h"
#include "battle/flow/ui/ui_game_failed_popup.h"
#include "battle/flow/ui/ui_game_pvp_result_popup.h"
#include "battle/flow/ui/ui_pvp_artifact_popup.h"
#include "lobby/tutorial/ui_reward_popup_stand_in.h"
#include "battle_ui_fixture.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm::testing {
namespace {

// These tests read the scene through running. The inherited hub was set for the recording scene
// that SetUp replaces here, so it is not used.
class DungeonRouterTest : public BattleUITest {
 protected:
  void LoadBattleTables() override { LoadShippedTables(); }
  void SetUp() override {
    BattleUITest::SetUp();
    // LeaveScene would not do here, as it asserts that the new state is a RecordingScene.
    UIStateManager::Instance().SetNextStateImmediately<DungeonUI_Running>();
    running = dynamic_cast<DungeonUI_Running*>(UIStateManager::Instance().GetCurState());
    ASSERT_NE(running, nullptr);
    // An arena battle with no tutorial is the starting point; tests of the back key change one or
    // the other.
    game().DungeonType = eDungeonType::Arena;
    CompleteTutorials();
  }
  void CompleteTutorials() { game().CurrentTutorialData = nullptr; }
  // Takes every popup down, as leaving the battle scene does.
  void Clear() {
    // Walks from the top popup down through PreState, because a popup that refuses to close may
    // lie under others.
    for (UISubState_Base* p = running->Popup; p; p = p->PreState) p->SetPossibleClose(true);
    // The artifact choice keeps a second flag in its model, which SetPossibleClose on the state
    // does not cover here, so it is lifted separately. This looks at the top popup alone.
    if (auto* choice = dynamic_cast<UIGamePvPArtifactSelectPopupState*>(running->Popup); choice && choice->Model)
      choice->Model->IsPossibleClose = true;
    running->RemoveAllPopup();
  }
  // Counts the popups on the stack, with 0 for an empty one, so a test can tell a second popup
  // from a request that reused the first.
  int Depth() const {
    int n = 0;
    for (UISubState_Base* p = running->Popup; p; p = p->PreState) ++n;
    return n;
  }
  DungeonUI_Running* running = nullptr;
};

TEST_F(DungeonRouterTest, EachRequestOpensItsPopup) {
  struct Case {
    std::string_view message;
    ParamSet params;
    std::function<bool(UISubState_Base*)> is;
  };
  // The argument is a null pointer used for its type alone and is not dereferenced. The returned
  // check is true for a popup of that type or one derived from it, and false for null.
  auto of = [](auto* typed) { return [](UISubState_Base* p) { return dynamic_cast<decltype(typed)>(p) != nullptr; }; };
  const Case cases[] = {
      {EventName::OpenGameClearPopup, CreateEventParam(PopupCallback()), of((UIGameClearPopupState*)nullptr)},
      {EventName::OpenGameFailedPopup, CreateEventParam(PopupCallback()), of((UIGameFailedPopupState*)nullptr)},
      {EventName::OpenGamePvPWinPopup, CreateEventParam(PopupCallback()), of((UIGamePvPWinPopupState*)nullptr)},
      {EventName::OpenGamePvPLosePopup, CreateEventParam(PopupCallback()), of((UIGamePvPLosePopupState*)nullptr)},
      {EventName::OpenGamePvPSurrenderPopup, {}, of((UIGamePvPSurrenderPopupState*)nullptr)},
      {EventName::OpenGamePvPArtifactSelectAfterPopup, CreateEventParam(0.5f, PopupCallback()),
       of((UIGamePvPArtifactSelectAfterPopupState*)nullptr)},
      {EventName::OpenGamePausePopup, {}, of((UIGamePausePopupState*)nullptr)},
      {EventName::OpenGameResultPopup, {}, of((UIGameResultPopupState*)nullptr)},
      {EventName::OpenGameSpecialAbilityPopup, {}, of((UIGameSpecialAbilityPopupState*)nullptr)},
      {EventName::OpenGameWaveClearPopup, {}, of((UIGameWaveClearPopupState*)nullptr)},
      {EventName::OpenArenaMonsterInfoPopupView, CreateEventParam(PopupCallback()), of((UIArenaMonsterInfoPopupState*)nullptr)},
      {EventName::OpenRewardPopup, CreateEventParam(RewardData(eRewardType::Gold, 10, "")), of((UIRewardPopupStandIn*)nullptr)},
      {EventName::OpenAlertPopup, CreateEventParam(AlertPopupParam::Create()), of((UIAlertPopupState*)nullptr)},
  };
  // The stack is cleared after each request, so a popup found in one round cannot be left over
  // from the round before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message));
    UIStateManager::SendDontRemove(c.message, c.params);
    ASSERT_NE(running->Popup, nullptr);
    EXPECT_TRUE(c.is(running->Popup));
    Clear();
  }
}

TEST_F(DungeonRouterTest, PauseAndAlertAreNeverStackedTwiceAndTheWaitingPopupReenters) {
  UIStateManager::Send(EventName::OpenGamePausePopup);
  UIStateManager::Send(EventName::OpenGamePausePopup);
  EXPECT_EQ(Depth(), 1) << "one pause";
  Clear();
  // The moment is taken from the device's clock, the one the test controls, and both requests
  // below carry the same value.
  const DateTime left = DateTime::FromUnixMilliseconds(engine.device().clock.UnixMilliseconds());
  UIStateManager::Send(EventName::OpenPvPWaitngForPlayerPopup, left);
  UISubState_Base* waiting = running->Popup;
  UIStateManager::Send(EventName::OpenPvPWaitngForPlayerPopup, left);
  // The same address means that the second request went to the popup already open; the depth shows
  // that no other was put over it.
  EXPECT_EQ(running->Popup, waiting);
  EXPECT_EQ(Depth(), 1);
  auto* typed = dynamic_cast<UIPvPWaitngForPlayerPopupState*>(waiting);
  ASSERT_TRUE(typed && typed->View());
  // One click has to undo both requests. A freeze left over from the second would keep the scale
  // at 0.
  typed->View()->OnResumeClick();
  EXPECT_TRUE(running->IsEmptyPopup());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

TEST_F(DungeonRouterTest, TheEndClearsOnlyWhatMayClose) {
  // The three messages that end a battle are held to the same rule, each from an empty stack.
  for (std::string_view end : {EventName::OnTimeOver, EventName::OnGameEndDeal, EventName::OnGameEnd}) {
    SCOPED_TRACE(std::string(end));
    UIStateManager::Send(EventName::OpenGamePausePopup);
    UIStateManager::Send(end);
    EXPECT_TRUE(running->IsEmptyPopup()) << "the pause closes";
    // The result goes in first and the pause over it, so the stack is two deep. The end has to
    // take the pause off and stop at the result, which leaves a depth of 1.
    UIStateManager::Send(EventName::OpenGameFailedPopup, PopupCallback());
    UIStateManager::Send(EventName::OpenGamePausePopup);  // over the unclosable result
    UIStateManager::Send(end);
    EXPECT_EQ(Depth(), 1) << "the result refuses and stays";
    Clear();
  }
}

TEST_F(DungeonRouterTest, TheBackKeyWithNoPopupFollowsTheBattle) {
  struct Case {
    eDungeonType type;
    bool tutorial;
    std::function<bool(UISubState_Base*)> opens;  // null: nothing opens
  };
  auto pause = [](UISubState_Base* p) { return dynamic_cast<UIGamePausePopupState*>(p) != nullptr; };
  auto surrender = [](UISubState_Base* p) { return dynamic_cast<UIGamePvPSurrenderPopupState*>(p) != nullptr; };
  // The game is given the address of this local, so CompleteTutorials takes it out again before
  // the test returns.
  TutorialData tutorial;  // any tutorial running

  // The arena opens the pause and a battle between players the surrender question. The third case
  // differs from the first in the tutorial alone, so the tutorial must be what keeps the pause
  // away.
  const Case cases[] = {{eDungeonType::Arena, false, pause}, {eDungeonType::PvP, false, surrender},
                        {eDungeonType::Arena, true, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    game().DungeonType = c.type;
    game().CurrentTutorialData = c.tutorial ? &tutorial : nullptr;
    UIStateManager::Send(EventName::ClosePopup);
    // An empty std::function converts to false, which selects the case where nothing may open.
    if (c.opens) {
      ASSERT_NE(running->Popup, nullptr);
      EXPECT_TRUE(c.opens(running->Popup));
    } else {
      EXPECT_TRUE(running->IsEmptyPopup());
    }
    Clear();
  }
  CompleteTutorials();

  // Once the battle ended, the back key opens no give-up that could write a second result.
  game().DungeonType = eDungeonType::Arena;
  // This part comes last because the running state remembers the end: the later close message,
  // after the switch to PvP, is still expected to open nothing.
  UIStateManager::Send(EventName::OnGameEnd);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_TRUE(running->IsEmptyPopup());
  game().DungeonType = eDungeonType::PvP;
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_TRUE(running->IsEmptyPopup());
}

// A popup of a later layer, registered under the names the battle opens by.
class LaterLayerPopup : public UISubState_Base {
 public:
  // Copies the parameters into a static member, so the test can look at what arrived without going
  // through the popup itself.
  void OnEnter() override {
    UISubState_Base::OnEnter();
    last = StateParams;
  }
  inline static ParamSet last;
};

TEST_F(DungeonRouterTest, PopupsOfLaterLayersOpenByTheirStateNameInTheirWay) {
  struct Case {
    std::string_view message;
    const char* stateName;
    // Two requests in a row tell the two ways of opening apart: a stacking popup gives a depth of
    // 2, a single one stays at 1.
    int depthAfterTwo;  // 1 when it opens as a single popup
  };
  const Case cases[] = {
      {EventName::OpenRewardSummaryPopup, "UIGetRewardSummaryPopupState", 2},
      {EventName::OpenNewCardPopup, "UINewCardPopupState", 2},
      {EventName::OpenGameDebugStatPopup, "UIDebugStatPopupState", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message));
    // Not registered: nothing opens, and the gap is told once.
    int warnings = 0;
    // Only warnings are counted. The callback writes to a local of this round, so it is removed
    // right after the two requests and before that local goes out of scope.
    int id = Log::AddCallback([&](std::string_view, std::string_view, LogKind kind) { warnings += kind == LogKind::Warning; });
    UIStateManager::Send(c.message, 3);
    UIStateManager::Send(c.message, 3);
    Log::RemoveCallback(id);
    EXPECT_TRUE(running->IsEmptyPopup());
    // Two failed requests give one warning, and the next round expects one again for its own name,
    // so the telling is once per name and not once for all.
    EXPECT_EQ(warnings, 1);

    // From here on the name can be found, so the same message that opened nothing above must open
    // the popup.
    UIPopupRegistry::Current().Add<LaterLayerPopup>(c.stateName);
    // The static outlives the round before, so it is emptied; otherwise old parameters could pass
    // for the ones just sent.
    LaterLayerPopup::last.reset();
    UIStateManager::Send(c.message, 7);
    ASSERT_NE(dynamic_cast<LaterLayerPopup*>(running->Popup), nullptr);
    // The type is checked before the cast, so parameters that arrived in another form end the test
    // here instead of being read as an int.
    ASSERT_TRUE(IsType<int>(LaterLayerPopup::last));
    EXPECT_EQ(Cast<int>(LaterLayerPopup::last)->item1, 7) << "the parameters as sent";
    // A different number marks the second request, while the depth shows whether it was stacked
    // over the first.
    UIStateManager::Send(c.message, 8);
    EXPECT_EQ(Depth(), c.depthAfterTwo);
    Clear();
  }
}

}  // namespace
}  // namespace qm::testing
