// The card-upgrade and PvP tutorials' special pages on the real lobby, and
// both tutorials played by taps: the card upgrade from its start to its
// saved completion through a double of the card information popup, the PvP
// challenge to the nickname popup.
#include <gtest/gtest.h>

#include <map>

#include "cards_fixture.h"
#include "data/table_progress.h"
#include "lobby/tutorial/tutorial_card_pages.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "lobby/ui_lobby_challenge.h"

namespace qm::lobbytest {
namespace {

// Exercises the tutorials in two ways. Play builds a single page object and runs only its enter
// and play steps, so a test can check what the page does to cards, gold, spotlight and messages,
// and then hand it events itself. The played-through tests start a whole tutorial and move it with
// Advance, which taps what the overlay shows, while Page tells by its row key where the run
// stands. Both need an opened lobby first, and both watch the same overlay and the fixture's
// message counts.
class CardTutorialTest : public CardsFixture {
 protected:
  const TableTutorialData& Row(const char* key) {
    const TableTutorialData* row = TableData::GetTableTutorialData(key);
    EXPECT_NE(row, nullptr) << key;
    return *row;
  }
  UITutorialState* Tutorial() const { return hub->GetSubState<UITutorialState>(); }
  std::string Page() const {
    UITutorialState* state = Tutorial();
    // The empty string stands for "no tutorial is running"; the played-through tests read it as
    // the end of a run.
    if (!state || !state->IsRunning()) return {};
    const TableTutorialData* row = state->Model->CurrentTutorialData->CurrentTableTutorialData;
    return row ? row->Key : std::string();
  }
  UICutsceneFocus& Focus() { return *FindTutorialOverlay()->CutSceneFocus.Get(); }
  // Plays one page object on the given row, as its run would.
  template <class P>
  std::unique_ptr<P> Play(const char* key) {
    // The caller owns the page and keeps it alive for later events. OnLeave is not called here, so
    // a test that checks leaving has to call it itself.
    auto page = std::make_unique<P>();
    page->OnEnter(&Row(key), nullptr);
    page->OnPlay();
    return page;
  }
  // The player moves the page on: a tap on the spotlight when one shows,
  // else on the talk box or the system text; true once the page changed.
  bool Advance() {
    const std::string from = Page();
    UITutorialOverlay* overlay = FindTutorialOverlay();
    // A tap that does not turn the page is repeated, up to six taps with 0.4 s after each.
    for (int tries = 0; tries < 6 && Page() == from; ++tries) {
      UICutsceneFocus* focus = overlay->CutSceneFocus.Get();
      Component* target = nullptr;
      if (focus && focus->gameObject().activeInHierarchy() && focus->RectButton.Get()) target = focus->RectButton.Get();
      // The first shown target wins, since later candidates are looked at only while target is
      // null: spotlight, bottom talk box, top talk box, then system text.
      for (UICutsceneTalk* talk : {overlay->CutSceneTalkBottom.Get(), overlay->CutSceneTalkTop.Get()})
        if (!target && talk && talk->gameObject().activeInHierarchy()) target = talk;
      if (!target && overlay->CutSceneSystem.Get() && overlay->CutSceneSystem->gameObject().activeInHierarchy())
        target = overlay->CutSceneSystem.Get();
      // Nothing to tap means the page waits for something else; the caller learns it at once and
      // no tries are spent.
      if (!target) return false;
      TapScreen(Centre(*target));
      Run(0.4);
    }
    // The end of the tutorial counts as a change too, because Page() is then empty and differs
    // from the key it started with.
    return Page() != from;
  }
};

TEST_F(CardTutorialTest, PageFourReadiesTheFirstCardAndTheGoldOfItsUpgrade) {
  struct Case {
    int count, countAfter, gold, goldAfter;
  };
  OpenCards();
  const TableCardLevelData* level = TableData::GetTableCardLevelData(std::string_view("CardLevel_10002"));
  ASSERT_NE(level, nullptr);
  const int cost = level->cost_gold_normal;
  // Fewer than two copies become three, while two stay two. Gold is raised to the upgrade's cost,
  // from 0 or from one below it, but never lowered: cost + 7 stays as it is.
  const Case cases[] = {{0, 3, 0, cost}, {1, 3, cost - 1, cost}, {2, 2, cost + 7, cost + 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Card("Card_10001")->cardCount = c.count;
    User().gold = c.gold;
    auto page = Play<TutorialStatePage_CardUpgrade_04>("Tutorial_1002003");
    EXPECT_EQ(page->state, cards);
    EXPECT_EQ(Card("Card_10001")->cardCount, c.countAfter);
    EXPECT_EQ(User().gold, c.goldAfter);
    // The page sends this message when it gives up, so zero shows that it found its card each
    // time.
    EXPECT_EQ(Count(EventName::OnCloseTutorial), 0);
    // The spotlight sits on the card's button and a tap on it presses the card.
    EXPECT_EQ(Focus().GoFocus.Get(), &CardView().GetUICard("Card_10001")->transform());
  }
}

// Each case on a lobby of its own.
class CardTutorialAbortTest : public CardTutorialTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CardTutorialAbortTest, PageFourStopsTheTutorialWhenThereIsNothingToPointAt) {
  // Each entry removes one thing the page needs: the tab, the card's place in the deck, its widget
  // or its button. The keys are the parameter values of the suite.
  const std::map<std::string, std::function<void()>> cases = {
      {"no card tab", [this] { UIStateManager::Send(EventName::OnArenaTab); Run(0.5); }},
      {"not in the deck", [this] {
         Game().GetDeckData()->keyList[0] = "Card_10024";
         Game().ReflashCardData();
         UIStateManager::Send(EventName::OnCardReflash);
       }},
      {"no card widget", [this] {
         CardView().DeckFrame.clear();
         List().ReloadData(0);
       }},
      {"no button", [this] {
         Component* button = CardView().GetUICard("Card_10001")->gameObject().GetComponent<Button>();
         // Only the button component goes; the card's widget stays, so the page gets as far as
         // looking for the button.
         engine.world().Destroy(*button);
         engine.Step();
       }},
  };
  OpenCards();
  cases.at(GetParam())();
  // Taken after the preparation, so that a close message sent by the preparation itself is not
  // counted for the page.
  const int before = Count(EventName::OnCloseTutorial);
  auto page = Play<TutorialStatePage_CardUpgrade_04>("Tutorial_1002003");
  EXPECT_EQ(Count(EventName::OnCloseTutorial), before + 1);
}

// These names have to match the map keys in the test: a name without an entry makes at() throw,
// and an entry without a name here is never run.
INSTANTIATE_TEST_SUITE_P(Aborts, CardTutorialAbortTest,
                         ::testing::Values("no card tab", "not in the deck", "no card widget", "no button"));

TEST_F(CardTutorialTest, PagesSevenAndEightLetOnePopupCloseAndMoveOnWhenItDoes) {
  OpenCards();
  struct Case {
    const char* key;
    bool eight;
  };
  for (const Case& c : {Case{"Tutorial_1002005", false}, Case{"Tutorial_1002007", true}}) {
    SCOPED_TRACE(c.key);
    UIStateManager::Send(EventName::SetLockClosePopup, true);
    // Gives the spotlight a message to lose: page 7 must leave it in place and page 8 must empty
    // it.
    Focus().SetEventMessage("OnFocusComplete");
    std::unique_ptr<BaseTutorialPageData> page;
    if (c.eight)
      page = Play<TutorialStatePage_CardUpgrade_08>(c.key);
    else
      page = Play<TutorialStatePage_CardUpgrade_07>(c.key);
    EXPECT_FALSE(lobby->IsLockClosePopup) << "one popup may close";
    EXPECT_EQ(Focus().eventMessage.empty(), c.eight) << "page 8 drops the spotlight's completion";
    const int next = Count(EventName::OnNextTutorialPage);
    EventMessage close;
    close.SetMessage(EventName::ClosePopup, nullptr);
    // The closing is handed straight to the page, so no real popup is needed for it to ask for the
    // next page.
    page->OnEvent(close);
    EXPECT_EQ(Count(EventName::OnNextTutorialPage), next + 1);
    page->OnLeave();
    EXPECT_TRUE(lobby->IsLockClosePopup) << "closing is locked again as the page is left";
  }
}

TEST_F(CardTutorialTest, ThePvPPagesSpotlightWithoutTheFingerAndBearAMissingTarget) {
  OpenLobby([this] { User().level = 30; });
  Run(0.5);
  // On the arena tab the PvP row is not there: the page shows without it.
  auto missing = Play<TutorialStatePage_ChallengePvP_01>("Tutorial_1011002");
  EXPECT_EQ(Count(EventName::OnCloseTutorial), 0);
  UIStateManager::Send(EventName::OnChallengeTab);
  Run(0.5);
  auto page = Play<TutorialStatePage_ChallengePvP_01>("Tutorial_1011002");
  EXPECT_TRUE(Focus().gameObject().activeInHierarchy());
  EXPECT_FALSE(Focus().IsFingerShown());
  ASSERT_NE(Focus().FocusObject.Get(), nullptr);
  EXPECT_EQ(Focus().FocusObject->Key, "Focus_Challenge_PvPButton");
  auto deck = Play<TutorialStatePage_ChallengePvP_02>("Tutorial_1011003");
  EXPECT_EQ(Count(EventName::OnCloseTutorial), 0) << "the hub's deck button comes with the hub";
}

TEST_F(CardTutorialTest, TheCardUpgradeTutorialPlaysByTapsToItsSavedEnd) {
  OpenLobby([this] {
    User().level = 30;
    Game().SetTutorialComplete(eTutorialType::Battle);
    // Starting with no copies and no gold makes the run depend on the page that tops both up. The
    // gold raised is exactly the cost, so the upgrade brings it back to 0.
    Card("Card_10001")->cardCount = 0;
    User().gold = 0;
  });
  Run(0.5);
  // With the battle tutorial finished this one may already have begun by itself; it is started by
  // message only when no page is running.
  if (Page().empty()) UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::CardUpgrade);
  Run(0.2);
  ASSERT_EQ(Page(), "Tutorial_1002001");
  const int level = Card("Card_10001")->level;
  // The keys in the order the run reaches them, which is not their numeric order: 1002010 comes
  // between 1002003 and 1002004.
  const std::vector<std::string> pages = {"Tutorial_1002002", "Tutorial_1002003", "Tutorial_1002010",
                                          "Tutorial_1002004", "Tutorial_1002005"};
  for (const std::string& next : pages) {
    ASSERT_TRUE(Advance()) << "stuck on " << Page();
    if (Page() == "Tutorial_1002002") {
      // The tab opens on the tap; its glide to the deck moves the page on, not the tap.
      ASSERT_EQ(Page(), next);
      // Skips the wait below: during 1.2 s the glide would already have moved the run past this
      // page.
      continue;
    }
    Run(1.2);
    ASSERT_EQ(Page(), next) << "after the tap";
  }
  EXPECT_EQ(Card("Card_10001")->level, level + 1) << "upgraded through the info popup's button";
  EXPECT_EQ(User().gold, 0) << "the raised gold was paid";
  EXPECT_EQ(levelupOpened, 1);
  UIStateManager::Send(EventName::ClosePopup);  // the level-up popup
  Run(0.5);
  ASSERT_EQ(Page(), "Tutorial_1002006");
  ASSERT_TRUE(Advance());
  ASSERT_EQ(Page(), "Tutorial_1002007");
  const int levels = Count(EventName::OnUserLevel);
  // As the information popup closes after an upgrade it reports the completion, and that starts
  // the experience flight counted below.
  UIStateManager::Send(EventName::ClosePopup);  // the card information popup
  Run(1.5);
  EXPECT_GE(Count(EventName::OnUserLevel), levels + 1) << "the experience flew to the badge";
  ASSERT_EQ(Page(), "Tutorial_1002008");
  ASSERT_TRUE(Advance());
  Run(0.5);
  EXPECT_TRUE(Page().empty());
  EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::CardUpgrade));
  EXPECT_TRUE(ProfileSaved()) << "completion is saved";
}

TEST_F(CardTutorialTest, ThePvPTutorialPlaysByTapsToTheNicknamePopup) {
  OpenLobby([this] { User().level = 30; });
  Run(0.5);
  UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::ChallengePvP);
  Run(0.2);
  ASSERT_EQ(Page(), "Tutorial_1011001");
  ASSERT_TRUE(Advance());
  Run(0.6);
  ASSERT_EQ(Page(), "Tutorial_1011002");
  EXPECT_NE(hub->GetSubState<UILobbyChallengeState>(), nullptr) << "the tap opened the challenge tab";
  ASSERT_TRUE(Advance());
  EXPECT_EQ(Count(EventName::OpenChallengePvPPopup), 1) << "the tutorial opens the hub without a name";
  // The remaining pages are tapped through without naming them. At most four advances are made,
  // and the check after the loop decides whether the run really ended.
  for (int i = 0; i < 4 && !Page().empty(); ++i) Advance();
  EXPECT_TRUE(Page().empty());
  EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::ChallengePvP));
  EXPECT_EQ(Count(EventName::OpenNickNamePopup), 1) << "the end asks for a name";
}

}  // namespace
}  // namespace qm::lobbytest
