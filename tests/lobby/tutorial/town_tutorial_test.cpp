// The town tutorial on the real lobby, town tab, build popup and reward
// popup, played by taps: from its start to the artifact workshop built and
// the completion saved; a workshop already built completes it on the town
// tab's opening; a workshop under way, no build popup, or a missing
// countdown marker ends it with nothing left locked; page 03 holds the
// blocker for the build.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "data/table_progress.h"
#include "lobby/tutorial/tutorial_town_pages.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "town_fixture.h"

namespace qm::lobbytest {
namespace {

class TownTutorialTest : public TownFixture {
 protected:
  // The lobby at level 30 with every chapter before the town's done, so only the town's is due.
  void OpenLobbyForTown(const std::function<void()>& prepare = {}) {
    OpenLobby([&] {
      User().level = 30;
      User().gold = 1000;
      for (eTutorialType t : {eTutorialType::Battle, eTutorialType::CardUpgrade, eTutorialType::Shop,
                              eTutorialType::Artifact, eTutorialType::LevelQuest, eTutorialType::BattlePass,
                              eTutorialType::Quest, eTutorialType::GuideQuestStart, eTutorialType::GuideQuestFinish,
                              eTutorialType::ChallengePvP})
        Game().SetTutorialComplete(t);
      if (prepare) prepare();
    });
    // The town's build runs on the game clock, which here moves with the frames.
    engine.device().clock.SetFollowFrames(true);
    Run(0.5);
    if (Page().empty()) UIStateManager::Send(EventName::OnStartTutorial, eTutorialType::Tavrendel);
    Run(0.2);
  }
  UITutorialState* Tutorial() const { return hub->GetSubState<UITutorialState>(); }
  std::string Page() const {
    UITutorialState* state = Tutorial();
    if (!state || !state->IsRunning()) return {};
    const TableTutorialData* row = state->Model->CurrentTutorialData->CurrentTableTutorialData;
    return row ? row->Key : std::string();
  }
  UICutsceneFocus& Focus() { return *FindTutorialOverlay()->CutSceneFocus.Get(); }
  std::string Spotlit() {
    UICutsceneFocus& focus = Focus();
    return focus.gameObject().activeInHierarchy() && focus.FocusObject.Get() ? focus.FocusObject->Key : std::string();
  }
  bool Blocked() const {
    UIManager* ui = UIManager::Instance();
    return ui && ui->GoSreenLock.Get() && ui->GoSreenLock->gameObject().activeInHierarchy();
  }
  BuildingData& Workshop() { return *TutorialArtifactWorkshop(); }
  // The artifact workshop's plot on the town tab the tutorial opened.
  UITavrendelBuildingNormal& ArtifactPlot() {
    town = hub->GetSubState<UILobbyTavrendelState>();
    EXPECT_NE(town, nullptr) << "the town tab is open";
    return *Plot(0);
  }
  // The finger on what the page shows: the spotlight's hole, else the talk box.
  void TapPage() {
    UITutorialOverlay* overlay = FindTutorialOverlay();
    Component* target = nullptr;
    if (Focus().gameObject().activeInHierarchy() && Focus().RectButton.Get()) target = Focus().RectButton.Get();
    for (UICutsceneTalk* talk : {overlay->CutSceneTalkBottom.Get(), overlay->CutSceneTalkTop.Get()})
      if (!target && talk && talk->gameObject().activeInHierarchy()) target = talk;
    ASSERT_NE(target, nullptr) << "page " << Page() << " shows nothing to tap";
    TapScreen(Centre(*target));
    Run(0.4);
  }
  std::string TopPopup() const {
    UIState_Base* scene = hub->GetCurState();
    UISubState_Base* top = scene ? scene->Popup : nullptr;
    while (top && top->Popup) top = top->Popup;
    return top ? top->Type().Name() : std::string();
  }
  // Nothing of an ended run holds the player: no blocker, no overlay, closing and saving free.
  void ExpectNothingLocked() {
    EXPECT_FALSE(Tutorial()->IsRunning());
    EXPECT_FALSE(Blocked()) << "the blocker is hidden";
    EXPECT_FALSE(FindTutorialOverlay()->IsShown());
    EXPECT_FALSE(lobby->IsLockClosePopup) << "popups close again";
    EXPECT_FALSE(Game().IsLockSaveData) << "the profile saves again";
    EXPECT_FALSE(Game().IsTutorialComplete(eTutorialType::Tavrendel)) << "the chapter is offered again later";
  }
};

TEST_F(TownTutorialTest, PlaysByTapsFromTheTownTabToTheWorkshopBuiltAndSaved) {
  OpenLobbyForTown();
  ASSERT_EQ(Page(), "Tutorial_1006001");
  EXPECT_EQ(Spotlit(), "Focus_Lobby_TavrendelTab");
  TapPage();
  Run(0.5);
  ASSERT_EQ(Page(), "Tutorial_1006002") << "the workshop is not built: the first page only moves on";
  ASSERT_NE(hub->GetSubState<UILobbyTavrendelState>(), nullptr) << "the tap opened the town tab";
  EXPECT_EQ(Spotlit(), "Focus_Tavrendel_ArtifactPlot");
  EXPECT_FALSE(lobby->IsLockClosePopup) << "page 01 lets one popup close";

  // The plot's tap, where the plot rests once the tab has slid in, opens the
  // build popup; the blocker holds until it has opened.
  TapScreen(Centre(ArtifactPlot()));
  Run(0.06);
  ASSERT_EQ(Page(), "Tutorial_1006003");
  EXPECT_NE(TopPopup().find("UITavrendelBuildPopupState"), std::string::npos) << TopPopup();
  const int opened = Count(EventName::OpenTavrendelBuildPopupComplete);
  EXPECT_EQ(opened, 0) << "the popup is still opening";
  EXPECT_TRUE(Blocked()) << "blocked while the build popup opens";
  Run(1.0);
  EXPECT_EQ(Count(EventName::OpenTavrendelBuildPopupComplete), 1);
  EXPECT_FALSE(Blocked()) << "free once the popup has opened";
  EXPECT_EQ(Spotlit(), "Focus_TavrendelBuild_BuildButton");
  UIStateManager::Send(EventName::ClosePopup);  // the back key
  Run(0.3);
  EXPECT_NE(TopPopup().find("UITavrendelBuildPopupState"), std::string::npos) << "the popup the spotlight is in stays";

  const int gold = User().gold;
  TapPage();
  ASSERT_EQ(Page(), "Tutorial_1006004");
  EXPECT_EQ(User().gold, gold - 100) << "the build was paid";
  EXPECT_TRUE(Workshop().IsUpgrading());
  EXPECT_TRUE(Blocked()) << "the build runs behind the blocker";
  EXPECT_EQ(Spotlit(), "Focus_TavrendelBuild_Timer") << "the spotlight on the plot's countdown";
  EXPECT_EQ(Focus().focusSpaceWidth, 100.f) << "a wider margin round the countdown";
  EXPECT_FALSE(Focus().IsFingerShown());
  Run(4.0);
  EXPECT_EQ(Page(), "Tutorial_1006004") << "still building";
  EXPECT_TRUE(Blocked());
  Run(3.2);  // 6 s of building, then the next check a second later at most
  ASSERT_EQ(Page(), "Tutorial_1006005");
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(Workshop().IsUpgradeComplete());
  EXPECT_FALSE(Workshop().IsExist()) << "not yet collected";

  // The finished plot's tap grants the workshop through the reward popup; its close moves on.
  TapScreen(Centre(ArtifactPlot()));
  EXPECT_TRUE(Workshop().IsExist()) << "granted before the popup shows it";
  TapThroughRewards(4);
  ASSERT_EQ(Page(), "Tutorial_1006006");
  EXPECT_EQ(Count(EventName::CloseRewardPopup), 1);
  EXPECT_TRUE(lobby->IsLockClosePopup) << "page 04 locks closing again as it is left";
  Run(0.5);
  EXPECT_FALSE(lobby->IsLockClosePopup) << "page 05 lets one popup close";
  UIStateManager::Send(EventName::ClosePopup);  // the workshop's own popup, opened after the gift
  Run(0.5);
  EXPECT_EQ(Page(), "Tutorial_1006006") << "a close does not move page 05 on";
  EXPECT_TRUE(lobby->IsLockClosePopup) << "the close locks closing again";
  TapPage();
  ASSERT_EQ(Page(), "Tutorial_1006007");
  TapPage();
  Run(0.2);
  EXPECT_TRUE(Page().empty());
  EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::Tavrendel));
  EXPECT_FALSE(Blocked());
  EXPECT_FALSE(Game().IsLockSaveData);
  ASSERT_TRUE(ProfileSaved());

  GameData saved;
  saved.Initialize();
  saved.LoadData();
  saved.OnStart();
  EXPECT_TRUE(saved.IsTutorialComplete(eTutorialType::Tavrendel)) << "done after a reload";
  ASSERT_NE(saved.BuildingArtifactData(), nullptr);
  EXPECT_TRUE(saved.BuildingArtifactData()->IsExist()) << "the workshop stands after a reload";
  EXPECT_NE(saved.GetStartTutorialType(), eTutorialType::Tavrendel);
}

TEST_F(TownTutorialTest, AWorkshopAlreadyBuiltCompletesTheChapterWhenTheTownTabOpens) {
  OpenLobbyForTown([this] { Workshop().SetExist(); });
  ASSERT_EQ(Page(), "Tutorial_1006001");
  UIStateManager::Send(EventName::OnShopTab);
  Run(0.2);
  EXPECT_EQ(Page(), "Tutorial_1006001") << "another tab changes nothing";
  TapPage();
  Run(0.3);
  EXPECT_TRUE(Page().empty());
  EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::Tavrendel));
  EXPECT_FALSE(Blocked());
  EXPECT_FALSE(lobby->IsLockClosePopup);
  EXPECT_TRUE(ProfileSaved());
}

// Each case on a lobby of its own.
class TownTutorialEndTest : public TownTutorialTest, public ::testing::WithParamInterface<const char*> {};

// The plot's tap cannot open a build popup when the workshop is under way or
// waits to be collected, and a tap on the talk moves on without one; page 02
// then ends the run instead of waiting.
TEST_P(TownTutorialEndTest, AWorkshopUnderWayEndsTheRunWithNothingLocked) {
  const std::map<std::string, std::function<void(BuildingData&)>> cases = {
      {"building", [](BuildingData& b) { StampLeft(b, 30); }},
      {"built, not collected", [](BuildingData& b) { Stamp(b, 600); }},
      {"the talk tapped, not the plot", [](BuildingData&) {}},
  };
  OpenLobbyForTown([&] { cases.at(GetParam())(Workshop()); });
  ASSERT_EQ(Page(), "Tutorial_1006001");
  TapPage();
  Run(0.5);
  ASSERT_EQ(Page(), "Tutorial_1006002");
  const int closes = Count(EventName::OnCloseTutorial);
  if (std::string(GetParam()) == "the talk tapped, not the plot")
    TapScreen(Centre(*FindTutorialOverlay()->CutSceneTalkBottom.Get()));
  else
    TapPage();
  Run(0.5);
  EXPECT_EQ(Count(EventName::OnCloseTutorial), closes + 1);
  EXPECT_EQ(Count(EventName::OpenTavrendelBuildPopup), 0);
  ExpectNothingLocked();
  // The lobby answers: what opened closes, and the plot's tap leads on as without a tutorial.
  TapThroughRewards(3);
  for (int i = 0; i < 4 && !TopPopup().empty(); ++i) {
    UIStateManager::Send(EventName::ClosePopup);
    Run(0.5);
  }
  EXPECT_TRUE(TopPopup().empty()) << TopPopup();
  const int clicks = Count(EventName::OnTavrendelBuildingClick);
  TapScreen(Centre(ArtifactPlot()));
  EXPECT_EQ(Count(EventName::OnTavrendelBuildingClick), clicks + 1);
}

INSTANTIATE_TEST_SUITE_P(States, TownTutorialEndTest,
                         ::testing::Values("building", "built, not collected", "the talk tapped, not the plot"));

TEST_F(TownTutorialTest, AMissingCountdownMarkerEndsTheRunBeforeTheBuildIsBlocked) {
  OpenLobbyForTown();
  TapPage();
  Run(0.5);
  ASSERT_EQ(Page(), "Tutorial_1006002");
  TapScreen(Centre(*Focus().RectButton.Get()));
  Run(1.0);
  ASSERT_EQ(Page(), "Tutorial_1006003");
  // The countdown's marker is gone before the build starts.
  GameObject& time = *ArtifactPlot().GoTime.get();
  if (Component* marker = time.GetComponent<TutorialFocusObject>()) engine.world().Destroy(*marker);
  engine.Step();
  const int closes = Count(EventName::OnCloseTutorial);
  TapPage();
  Run(0.5);
  EXPECT_EQ(Count(EventName::OnCloseTutorial), closes + 1);
  EXPECT_TRUE(Workshop().IsUpgrading()) << "the build itself goes on";
  ExpectNothingLocked();
  const int next = Count(EventName::OnNextTutorialPage);
  Run(7.5);
  EXPECT_EQ(Count(EventName::OnNextTutorialPage), next) << "no check of the build outlives the run";
}

TEST_F(TownTutorialTest, PageThreeHoldsTheBlockerUntilTheBuildIsOverThenMovesOnAFrameLater) {
  OpenTown([this] { StampLeft(Workshop(), 2.5); });
  engine.device().clock.SetFollowFrames(true);
  Run(0.1);
  ASSERT_TRUE(Workshop().IsUpgrading());
  const TableTutorialData* row = TableData::GetTableTutorialData("Tutorial_1006004");
  ASSERT_NE(row, nullptr);
  {
    auto page = std::make_unique<TutorialStatePage_Tavrendel_03>();
    page->OnEnter(row, nullptr);
    const int next = Count(EventName::OnNextTutorialPage);
    page->OnPlay();
    EXPECT_TRUE(Blocked());
    Run(2.0);
    EXPECT_TRUE(Blocked()) << "still building";
    EXPECT_EQ(Count(EventName::OnNextTutorialPage), next);
    Run(1.1);  // over at 2.5 s, seen at the check of 3 s
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Count(EventName::OnNextTutorialPage), next + 1);
  }
  ASSERT_FALSE(Workshop().IsUpgrading());
  auto page = std::make_unique<TutorialStatePage_Tavrendel_03>();
  page->OnEnter(row, nullptr);
  const int next = Count(EventName::OnNextTutorialPage);
  page->OnPlay();
  EXPECT_EQ(Count(EventName::OnNextTutorialPage), next) << "not in the frame it played";
  EXPECT_TRUE(Blocked());
  engine.Step();
  EXPECT_EQ(Count(EventName::OnNextTutorialPage), next + 1) << "one frame later";
  EXPECT_FALSE(Blocked());
}

// A popup that opened at once (no opening animation, or a long frame) has
// sent its message before page 02 played: the page still gets to its target.
TEST_F(TownTutorialTest, PageTwoPointsIntoABuildPopupThatFinishedOpeningBeforeIt) {
  OpenTown();
  UIStateManager::Send(EventName::OpenTavrendelBuildPopup, &Workshop());
  Run(1.0);
  ASSERT_EQ(Count(EventName::OpenTavrendelBuildPopupComplete), 1);
  const TableTutorialData* row = TableData::GetTableTutorialData("Tutorial_1006003");
  ASSERT_NE(row, nullptr);
  auto page = std::make_unique<TutorialStatePage_Tavrendel_02>();
  page->OnEnter(row, nullptr);
  page->OnPlay();
  EXPECT_TRUE(Blocked());
  Run(TutorialStatePage_Tavrendel_02::kOpenWaitSeconds + 0.1);
  EXPECT_FALSE(Blocked()) << "not left waiting for a message already sent";
  EXPECT_EQ(Spotlit(), "Focus_TavrendelBuild_BuildButton");
  EXPECT_EQ(Count(EventName::OnCloseTutorial), 0);
}

}  // namespace
}  // namespace qm::lobbytest
