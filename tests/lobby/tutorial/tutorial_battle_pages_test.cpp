// The first battle's special pages on the shipped tutorial rows, without a
// battle behind them: the guided shot's hints under the finger, the last
// page's two endings and its gift, and a summon page outside an arena.
#include <gtest/gtest.h>

#include "data/card_data.h"
#include "engine/core/log.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "data/user_data.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "lobby/tutorial/tutorial_battle_pages.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "lobby_fixture.h"
#include "ui/tutorial_focus_object.h"
#include "ui/tutorial_manager.h"

namespace qm::lobbytest {
namespace {

// Brings up a profile, a lobby UI and a running battle tutorial before the test body, so a test
// begins on a shown page. Tests then drive the pages with the events the battle would send and let
// time pass with Run, and they read the outcome from the current row, the page object and the
// overlay.
class BattlePagesTest : public LobbyFixture {
 protected:
  void SetUp() override {
    StartProfile();
    MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    RecordUI();
    state = hub->AddSubStateImmediately<UITutorialState>();
    ASSERT_NE(state, nullptr);
    // The field's markers, as the arena scene has them.
    for (const char* key : {"Focus_Battle_SlingRight", "Focus_Battle_SlingLeft", "Focus_Battle_Portal"}) {
      GameObject& object = engine.world().CreateObject(key, nullptr, std::make_unique<RectTransform>());
      auto& marker = object.AddComponent<TutorialFocusObject>();
      marker.Key = key;
      // FocusType holds flags as an int, hence the cast; Object asks for neither a button nor a
      // trigger on the target.
      marker.FocusType = int(eTutorialFocusFlag::Object);
      TutorialManager::AddFocusObject(marker);
    }
    UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::Battle);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use state without
    // checking it again.
    ASSERT_TRUE(state->IsRunning());
  }
  // Leaves pages until the one with that page number shows.
  void GoTo(int pageNum) {
    // The loop moves forward only: asking for a page already passed runs the tutorial to its end,
    // and the check below fails on a null row. Twelve steps are the upper bound, so a page that
    // refuses to move on cannot hang the test. The short Run lets the delayed page change finish
    // before the next request.
    for (int i = 0; i < 12 && Row() && Row()->page_num != pageNum; ++i) {
      UIStateManager::Send(EventName::OnNextTutorialPage);
      Run(0.1);
    }
    // A failed ASSERT returns from this helper alone; the calling test carries on after it.
    ASSERT_NE(Row(), nullptr);
    ASSERT_EQ(Row()->page_num, pageNum);
  }
  // Null once the run has ended, which callers use to tell a finished tutorial from a shown page.
  const TableTutorialData* Row() const {
    return state->IsRunning() ? state->Model->CurrentTutorialData->CurrentTableTutorialData : nullptr;
  }
  BaseTutorialPageData* Page() const { return state->IsRunning() ? state->Model->CurrentTutorialData->CurPage : nullptr; }
  // A card the profile does not hold reads as -1, not 0, so a difference taken across the card's
  // first arrival comes out one higher than the number gained.
  int Cards() { return Game().GetCardData("Card_10001") ? Game().GetCardData("Card_10001")->cardCount : -1; }
  static bool Shown(const Component* c) { return c && c->gameObject().activeSelf(); }

  UITutorialState* state = nullptr;
};

TEST_F(BattlePagesTest, RowsPickTheirPageClassesByTheirExceptionNumber) {
  struct Case {
    int page;
    bool (*is)(BaseTutorialPageData*);
  };
  // The pages are in ascending order because GoTo cannot go back within a run. Page 4 compares
  // typeid, which a derived page class would fail, while the dynamic_cast checks also accept
  // subclasses.
  const std::vector<Case> cases{
      {3, [](BaseTutorialPageData* p) { return dynamic_cast<TutorialStatePageBattle_06*>(p) != nullptr; }},
      {4, [](BaseTutorialPageData* p) { return typeid(*p) == typeid(BaseTutorialPageData); }},
      {5, [](BaseTutorialPageData* p) { return dynamic_cast<TutorialStatePageBattle_08*>(p) != nullptr; }},
      {7, [](BaseTutorialPageData* p) { return dynamic_cast<TutorialStatePageBattle_11*>(p) != nullptr; }},
      {9, [](BaseTutorialPageData* p) { return dynamic_cast<TutorialStatePageBattle_13*>(p) != nullptr; }},
      {10, [](BaseTutorialPageData* p) { return dynamic_cast<TutorialStatePageBattle_15*>(p) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    GoTo(c.page);
    ASSERT_NE(Page(), nullptr);
    EXPECT_TRUE(c.is(Page()));
  }
}

TEST_F(BattlePagesTest, AFingerOnTheSlotHidesTheHintsAndLiftingItWithoutAShotShowsThemAgain) {
  GoTo(3);
  UITutorialOverlay* view = FindTutorialOverlay();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->CutSceneFocusDrag.Get()));
  EXPECT_TRUE(Shown(view->CutSceneSystem.Get()));
  EXPECT_GE(Count(EventName::ShotColliderRightEnable), 1) << "the right slot opens";
  // Enter stands for the finger going down on the slot and Cancel for lifting it without a shot.
  UIStateManager::Send(EventName::ShotControllEnter);
  EXPECT_FALSE(Shown(view->CutSceneFocusDrag.Get()));
  EXPECT_FALSE(Shown(view->CutSceneSystem.Get()));
  UIStateManager::Send(EventName::ShotControllCancel);
  EXPECT_TRUE(Shown(view->CutSceneFocusDrag.Get()));
  EXPECT_TRUE(Shown(view->CutSceneSystem.Get()));
  EXPECT_EQ(Row()->page_num, 3) << "no shot, no next page";

  // The count is taken as a baseline, since opening the page or touching the slot may already have
  // sent this event.
  const int closed = Count(EventName::ShotColliderEnable);
  UIStateManager::Send(EventName::CharacterShot);
  EXPECT_EQ(Count(EventName::ShotColliderEnable), closed + 1) << "the shot closes every slot";
  EXPECT_EQ(Row()->page_num, 3) << "the page waits for the slide's end";
  UIStateManager::Send(EventName::OnUnitSlingEnd);
  Run(0.1);
  EXPECT_EQ(Row()->page_num, 4);
}

TEST_F(BattlePagesTest, TheLastPageEndsOnEitherFallAndOnlyTheCastlesBringsTheGift) {
  // The price is read from the shipped table, so the expected gold follows the data when it is
  // rebalanced.
  const int upgradeGold = TableData::GetTableCardLevelData("CardLevel_10002")->cost_gold_normal;
  struct Case {
    const char* what;
    std::string_view message;
    eTeamType team;
    int goldBefore;
    int cardsGained;
    int goldAfter;
  };
  // The gift tops gold up to the upgrade price instead of adding it: 0 becomes upgradeGold, while
  // upgradeGold + 40 stays as it is. The three cards come in both castle cases, whichever team
  // lost it.
  const std::vector<Case> cases{
      {"the portal falls", EventName::OnClearStage, eTeamType::None, 0, 0, 0},
      {"the castle falls, too little gold", EventName::OnCastleDie, eTeamType::Mine, 1, 3, upgradeGold},
      {"a castle falls, gold enough", EventName::OnCastleDie, eTeamType::Enemy, upgradeGold + 40, 3, upgradeGold + 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case uses the run begun in SetUp; the later ones need a new start because the case
    // before completed theirs.
    if (!state->IsRunning()) UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::Battle);
    GoTo(10);
    // Gold and cards are read here, after the walk to page 10, so nothing the earlier pages do can
    // enter the comparison.
    User().gold = c.goldBefore;
    const int cards = Cards();
    // None marks the message that is sent without a team argument.
    if (c.team == eTeamType::None)
      UIStateManager::Send(c.message);
    else
      UIStateManager::Send(c.message, c.team);
    EXPECT_EQ(Cards(), cards + c.cardsGained);
    EXPECT_EQ(User().gold, c.goldAfter);
    EXPECT_FALSE(state->IsRunning()) << "the last page left completes the run";
    EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::Battle));
    // Due again for the next case.
    Game().TutorialCompletes.erase(int(eTutorialType::Battle));
  }
}

TEST_F(BattlePagesTest, TheSummonPageOutsideAnArenaBattleStartsNoSummon) {
  GoTo(5);
  auto* page = dynamic_cast<TutorialStatePageBattle_08*>(Page());
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->state);
  UITutorialOverlay* view = FindTutorialOverlay();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->CutSceneFocus.Get())) << "the portal is in the spotlight";
  // On a plain focus page this tap would complete the page; here the unit's slide has to end
  // first.
  view->CutSceneFocus->OnFocusClick();
  Run(0.1);
  EXPECT_EQ(Row()->page_num, 5) << "a tap on the spotlight does not move this page on";
  UIStateManager::Send(EventName::OnUnitSlingEnd);
  Run(0.1);
  EXPECT_EQ(Row()->page_num, 6);
}

// The fixture's UI root has no effect pool, so the drag area's template is
// missing; without the slot's marker the drag hint has nowhere to point.
TEST_F(BattlePagesTest, AGuidedShotWithoutItsAreaTemplateOrMarkerStillPlaysAndSaysSoOnce) {
  // Takes back one of the registrations made in SetUp, before the run reaches the page that needs
  // it.
  TutorialManager::RemoveFocusObject(*TutorialManager::GetFocusObject("Focus_Battle_SlingRight"));
  // Forgets which one-time warnings were already logged, so an earlier test in the same process
  // cannot swallow the ones counted here.
  Log::ResetOnce();
  std::vector<std::string> warnings;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning) warnings.emplace_back(text);
  });
  // The second round enters the same page again in a fresh run, which is what shows that the
  // warnings are not repeated.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    GoTo(3);
    auto* page = dynamic_cast<TutorialStatePageBattle_06*>(Page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->area.Get(), nullptr);
    EXPECT_FALSE(Shown(FindTutorialOverlay()->CutSceneFocusDrag.Get())) << "no marker, no hint";
    EXPECT_TRUE(Shown(FindTutorialOverlay()->CutSceneSystem.Get())) << "the page's text still shows";
    UIStateManager::Send(EventName::OnUnitSlingEnd);
    Run(0.1);
    EXPECT_EQ(Row()->page_num, 4);
    // Closing aborts the run without completing the type, so the start on the next line is
    // accepted.
    UIStateManager::Send(EventName::OnCloseTutorial);
    UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::Battle);
  }
  Log::RemoveCallback(id);
  // Matches by substring and counts per name, so unrelated warnings from the battle pages do not
  // disturb the result.
  auto mentions = [&](std::string_view what) {
    return std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) { return w.find(what) != std::string::npos; });
  };
  EXPECT_EQ(mentions("UITutoObject_DragArea_R"), 1);
  EXPECT_EQ(mentions("Focus_Battle_SlingRight"), 1);
}

}  // namespace
}  // namespace qm::lobbytest
