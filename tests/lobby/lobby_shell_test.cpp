// The lobby shell: the tab slide, locked tabs, the level-up popup once per
// level and which lobby tutorial starts on which tab.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "lobby/ui_lobby_arena.h"
#include "lobby_screen_fixture.h"

namespace qm::lobbytest {
namespace {

// Tests here send tab requests and profile changes as messages, let time pass with Run, then read
// the result from three places: the shell's current and previous tab, the anchors of the view's
// panels, and the fixture's record of messages and toasts. Assertions placed directly after a Send
// check what happens at once; those after a Run check what the slide does over time.
class LobbyShellTest : public LobbyScreenFixture {
 protected:
  void Tab(std::string_view msg) { UIStateManager::Send(msg); }
  // A null panel gives -99, far outside the -1.5 to 1.5 range of the slide, so a position check
  // fails with a readable value instead of crashing.
  float MinX(RectTransform* panel) { return panel ? panel->anchorMin().x : -99.f; }
  float MaxX(RectTransform* panel) { return panel ? panel->anchorMax().x : -99.f; }
  // Marks tutorials done in the lobby's order until `type` is the one due.
  void DueTutorial(eTutorialType type) {
    Game().SetTutorialComplete(eTutorialType::Battle);  // the lobby's chapters come after the first battle's
    // Completing the tutorial that is due makes the next one due, so this walks the order up to
    // `type`. The limit of 20 turns a type that is already done, or never comes up, into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 20 && Game().GetStartTutorialType() != type; ++i)
      Game().SetTutorialComplete(Game().GetStartTutorialType());
    ASSERT_EQ(Game().GetStartTutorialType(), type);
  }
};

TEST_F(LobbyShellTest, TabsSlideInFromTheSideTheirOrderGives) {
  // Level 10 is above the unlock levels 2, 3 and 4 that the locked-tab test expects, so no request
  // here is refused.
  OpenLobby([this] { User().level = 10; });
  UILobbyMainView& view = *View();
  EXPECT_NE(dynamic_cast<UILobbyArenaState*>(shell->CurState()), nullptr) << "the lobby opens on the arena tab";
  Tab(EventName::OnShopTab);
  Run(0.5);
  ASSERT_NE(dynamic_cast<UILobbyShopState*>(shell->CurState()), nullptr);

  struct Case {
    std::string_view request;
    RectTransform* in;
    RectTransform* out;
    float inStart;  // the new panel's left anchor when the slide begins
    float outEnd;   // the old panel's left anchor when it ends
  };
  // The cases build on each other: the panel that slides in for one is the panel that slides out
  // for the next, and the first needs the shop to be current. Challenge comes in from the right
  // over the shop, card from the left over challenge.
  const Case cases[] = {
      {EventName::OnChallengeTab, view.ChallengeView.Get(), view.ShopView.Get(), 1.5f, -1.5f},
      {EventName::OnCardTab, view.CardView.Get(), view.ChallengeView.Get(), -1.5f, 1.5f},
  };
  for (const Case& c : cases) {
    Tab(c.request);
    // No frame has run since the request, so the panel must already stand at its start. For
    // challenge the anchors are 1.5 and 2.5, one full screen width, while the old panel is still
    // at 0.
    EXPECT_FLOAT_EQ(MinX(c.in), c.inStart) << c.request;
    EXPECT_FLOAT_EQ(MaxX(c.in), c.inStart + 1) << c.request;
    EXPECT_FLOAT_EQ(MinX(c.out), 0) << c.request;
    Run(0.15);
    // The absolute value lets one pair of bounds serve both directions: 0.15 seconds in, the panel
    // has left 1.5 or -1.5 but not reached 0.
    EXPECT_GT(std::abs(MinX(c.in)), 0.05f) << c.request << ": still moving";
    EXPECT_LT(std::abs(MinX(c.in)), 1.45f) << c.request;
    // Captured before the old panel's state goes at the slide's end.
    RectTransform* out = c.out;
    Run(0.3);
    EXPECT_FLOAT_EQ(MinX(c.in), 0) << c.request;
    EXPECT_FLOAT_EQ(MaxX(c.in), 1) << c.request;
    EXPECT_NEAR(MinX(out), c.outEnd, 1e-4) << c.request;
    EXPECT_EQ(c.in->offsetMin(), (Vector2{0, 0})) << c.request;
  }
  EXPECT_EQ(hub->GetSubState<UILobbyChallengeState>(), nullptr) << "the tab slid out is gone";
  EXPECT_EQ(hub->GetSubState<UILobbyShopState>(), nullptr);
}

TEST_F(LobbyShellTest, ATabAskedForAgainWhileSlidingOutIsReusedInPlace) {
  OpenLobby([this] { User().level = 10; });
  Tab(EventName::OnCardTab);
  Run(0.5);
  UISubState_Base* card = shell->CurState();
  ASSERT_NE(dynamic_cast<UILobbyCardState*>(card), nullptr);
  Tab(EventName::OnShopTab);
  // Shorter than the slide, which is still moving after 0.15 seconds, so the card tab is asked for
  // while it is on its way out.
  Run(0.1);
  Tab(EventName::OnCardTab);
  EXPECT_EQ(shell->CurState(), card) << "the same tab object comes back";
  Run(0.5);
  EXPECT_EQ(shell->CurState(), card);
  EXPECT_EQ(hub->GetSubState<UILobbyShopState>(), nullptr);
  EXPECT_EQ(hub->GetSubState<UILobbyCardState>(), card) << "no second card tab";
  EXPECT_FLOAT_EQ(MinX(View()->CardView.Get()), 0);
  // Guards against the end of the interrupted slide hiding the panel that has come back.
  EXPECT_TRUE(View()->CardView->gameObject().activeSelf()) << "its panel stays shown";
  // The current tab asked for again: nothing at all.
  UISubState_Base* prev = shell->PrevState();
  Tab(EventName::OnCardTab);
  EXPECT_EQ(shell->CurState(), card);
  EXPECT_EQ(shell->PrevState(), prev);
}

TEST_F(LobbyShellTest, LockedTabsToastTheirLevelOrStaySilent) {
  OpenLobby();
  struct Case {
    std::string_view request;
    int level;
    std::string toast;  // empty: none
  };
  const Case cases[] = {
      {EventName::OnChallengeTab, 1, "Unlocks at level 4."},
      {EventName::OnTavrendelTab, 1, "Unlocks at level 3."},
      {EventName::OnShopTab, 1, "Unlocks at level 2."},
      {EventName::OnCardTab, 0, ""},
  };
  UISubState_Base* arena = shell->CurState();
  for (const Case& c : cases) {
    // The level is written straight to the profile with no message, so the refusal has to follow
    // from the level at the moment of the request.
    User().level = c.level;
    toasts.clear();
    Tab(c.request);
    EXPECT_EQ(shell->CurState(), arena) << c.request;
    if (c.toast.empty()) {
      EXPECT_TRUE(toasts.empty()) << c.request;
    } else {
      EXPECT_EQ(toasts, std::vector<std::string>{c.toast}) << c.request;
    }
  }
}

TEST_F(LobbyShellTest, SeveralLevelsAtOnceOpenOneLevelUpPopup) {
  OpenLobby();
  // Changing the field alone announces nothing; the message that follows makes the shell compare
  // levels, and a jump of two must still give one popup.
  User().level += 2;
  UIStateManager::Send(EventName::OnUserLevel);
  EXPECT_EQ(Count("OpenUserLevelUpPpoup"), 1);
  UIStateManager::Send(EventName::OnCheckLevelUp);
  UIStateManager::Send(EventName::OnUserLevel);
  EXPECT_EQ(Count("OpenUserLevelUpPpoup"), 1) << "no new level, no popup";
  EXPECT_EQ(shell->Model->level, User().level);
  EXPECT_EQ(shell->Model->prevExp, User().exp) << "the experience counted again from 0 after the level-up";
}

TEST_F(LobbyShellTest, ArenaTabTutorialsWaitForTheArenaTabOthersStartAnywhere) {
  OpenLobby([this] {
    User().level = 10;
    DueTutorial(eTutorialType::Quest);
  });
  Tab(EventName::OnShopTab);
  Run(0.5);  // the slide's end asks for the due tutorial
  EXPECT_EQ(Count(EventName::OnStartTutorial), 0) << "the quest button is on the arena tab";
  EXPECT_FALSE(Game().IsTutorial());
  Tab(EventName::OnArenaTab);
  Run(0.5);
  EXPECT_GE(Count(EventName::OnStartTutorial), 1);
  EXPECT_TRUE(Game().IsTutorial(eTutorialType::Quest));
  EXPECT_TRUE(Game().IsLockSaveData);
  UIStateManager::Send(EventName::OnCloseTutorial);

  // Drops the quest tutorial's start message, so the count below can only come from the shop
  // tutorial.
  messages.clear();
  DueTutorial(eTutorialType::Shop);
  Tab(EventName::OnChallengeTab);
  Run(0.5);
  EXPECT_GE(Count(EventName::OnStartTutorial), 1) << "the shop tutorial starts off the arena tab";
  EXPECT_TRUE(Game().IsTutorial(eTutorialType::Shop));
}

TEST_F(LobbyShellTest, LeavingTheLobbyMidTutorialUnlocksSaving) {
  OpenLobby([this] { DueTutorial(eTutorialType::GuideQuestStart); });
  UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::GuideQuestStart);
  ASSERT_TRUE(Game().IsLockSaveData);
  // The state changes within this call, with no frame in between, so the lock and the running
  // tutorial must be cleared as the lobby is left.
  hub->SetNextStateImmediately<LobbyUI_Ready>();
  EXPECT_EQ(hub->GetSubState<UILobbyState>(), nullptr);
  EXPECT_FALSE(Game().IsLockSaveData);
  EXPECT_FALSE(Game().IsTutorial());
}

}  // namespace
}  // namespace qm::lobbytest
