// The challenge tab on the real lobby screen: its two rows and the PvP
// row's way to the PvP hub, through the nickname popup for a player
// without a name.
#include <gtest/gtest.h>

#include "cards_fixture.h"
#include "data/tutorial_data.h"
#include "lobby/ui_lobby_challenge.h"

namespace qm::lobbytest {
namespace {

// Drives the challenge tab on a running lobby by messages and taps, and reads the outcome from the
// list's cells and the recorded message counts. OpenChallenge has to come first in a test: it
// fills `challenge`, which ChallengeList and PvPCell dereference unchecked. The second test keeps
// one tab open for its three cases and changes just the name and the tutorial between them.
class ChallengeTabTest : public CardsFixture {
 protected:
  void OpenChallenge(const std::function<void()>& prepare = {}) {
    OpenLobby([&] {
      // Set before `prepare` runs, so a test can still choose another level.
      User().level = 30;
      if (prepare) prepare();
    });
    Run(0.5);
    UIStateManager::Send(EventName::OnChallengeTab);
    Run(0.5);
    challenge = hub->GetSubState<UILobbyChallengeState>();
    ASSERT_NE(challenge, nullptr);
    ASSERT_NE(challenge->View, nullptr);
  }
  RecyclingList& ChallengeList() { return *challenge->View->Scroll.Get(); }
  // The cast gives null when row 0 holds another kind of cell, so a non-null result also proves
  // the row order.
  UIChallengePvPFrame* PvPCell() { return dynamic_cast<UIChallengePvPFrame*>(ChallengeList().GetCellViewAtDataIndex(0)); }

  UILobbyChallengeState* challenge = nullptr;
};

TEST_F(ChallengeTabTest, TwoRowsPvPFirstAndBackAtTheStartAfterReentry) {
  OpenChallenge();
  ASSERT_EQ(ChallengeList().numberOfCells(), 2);
  EXPECT_NE(PvPCell(), nullptr) << "PvP first";
  auto* soon = ChallengeList().GetCellViewAtDataIndex(1);
  ASSERT_NE(soon, nullptr);
  EXPECT_EQ(dynamic_cast<UIChallengePvPFrame*>(soon), nullptr) << "then coming soon";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(challenge->View->GetCellViewSize(ChallengeList(), i), 460.f);
  EXPECT_NE(TutorialManager::GetFocusObject("Focus_Challenge_PvPButton"), nullptr) << "the tutorial can point at it";
  UIStateManager::Send(EventName::OnCardTab);
  Run(0.5);
  UIStateManager::Send(EventName::OnChallengeTab);
  Run(0.5);
  // Looked up afresh, so the checks below don't depend on the earlier sub-state outliving the
  // change of tab.
  challenge = hub->GetSubState<UILobbyChallengeState>();
  ASSERT_NE(challenge, nullptr);
  EXPECT_EQ(ChallengeList().scrollPosition(), 0.f);
  EXPECT_EQ(ChallengeList().startDataIndex(), 0);
}

TEST_F(ChallengeTabTest, ThePvPRowOpensTheHubOnceThePlayerHasAName) {
  struct Case {
    const char* name;
    std::string nickName;
    bool tutorial;
    bool nicknameFirst;
  };
  const Case cases[] = {
      {"a name set", "Aldric", false, false},
      {"no name", "", false, true},
      {"no name in the PvP tutorial", "", true, false},
  };
  OpenChallenge();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    User().nickName = c.nickName;
    if (c.tutorial) UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::ChallengePvP);
    ASSERT_EQ(Game().IsTutorial(eTutorialType::ChallengePvP), c.tutorial);
    // The message log is not cleared between cases, so each case compares against the counts it
    // started with.
    const int hubs = Count(EventName::OpenChallengePvPPopup), names = Count(EventName::OpenNickNamePopup);
    // Emptied so that a confirm action left by an earlier case can't pass the check below.
    nickConfirm = nullptr;
    Tap(PvPCell()->gameObject().transform().Find("Button")->gameObject().GetComponent<Button>());
    engine.Step();
    EXPECT_EQ(Count(EventName::OpenNickNamePopup) - names, c.nicknameFirst ? 1 : 0);
    EXPECT_EQ(Count(EventName::OpenChallengePvPPopup) - hubs, c.nicknameFirst ? 0 : 1);
    if (c.nicknameFirst) {
      ASSERT_TRUE(nickConfirm) << "the nickname popup got a confirm action";
      nickConfirm();
      // Measured from the same start as before: the difference was 0 after the tap and becomes 1
      // through the confirm action alone.
      EXPECT_EQ(Count(EventName::OpenChallengePvPPopup) - hubs, 1) << "an accepted name opens the hub";
    }
    if (c.tutorial) UIStateManager::Send(EventName::OnCloseTutorial);
    Run(0.2);  // the hub's stand-in closes itself
  }
}

}  // namespace
}  // namespace qm::lobbytest
