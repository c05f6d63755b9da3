// Tutorial runs: the pages of a type in table order to completion and the
// save, the abort, leaving mid-run, stray page timers, double leave
// requests, refused starts and a page pointing at a marker nobody registered.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "lobby_fixture.h"
#include "ui/tutorial_focus_object.h"
#include "ui/tutorial_manager.h"
#include "ui/zv_button.h"

namespace qm::lobbytest {
namespace {

// The profile tables with a small chapter of the Artifact type, whose run
// has no page classes of its own.
testing::TableAsset TablesWith(const std::vector<std::string>& rows, const std::string& type = "Artifact") {
  // Each string holds the extra JSON columns of one row. Its place in the list gives both the key
  // and the page number, so the second becomes Tutorial_902 with page_num 2. An empty string adds
  // no columns and no comma, which keeps the JSON valid.
  testing::TableAsset asset = testing::ProfileTables();
  int n = 0;
  for (const std::string& columns : rows) {
    ++n;
    asset.Row("Tutorial_90" + std::to_string(n), "Tutorial",
              R"("tutorial_type": ")" + type + R"(", "page_num": )" + std::to_string(n) + (columns.empty() ? "" : ", " + columns));
  }
  return asset;
}

// Column fragments that tests can extend by appending more columns, each beginning with a comma.
const std::string kTalk = R"("script_key": "Talk_1", "script_object_key": "King_Bottom")";
const std::string kFocus = R"("focus_type": "Object", "focus_object_key": "Focus_Test")";

// Builds a small tutorial out of the given rows, then runs it in a lobby UI. A test calls Start
// first, registers the markers its rows name, and calls Begin; from there events and Run move the
// pages. Page tells the current row by key and is empty when no run goes, so one comparison covers
// both.
class TutorialRunTest : public LobbyFixture {
 protected:
  void Start(const std::vector<std::string>& rows, const std::string& type = "Artifact") {
    testing::TableAsset asset = TablesWith(rows, type);
    StartProfile(&asset);
    // Removes any save left by starting the profile, so that a file found later was written during
    // the test.
    std::filesystem::remove(folder.path() + "/key_user.bin");
    MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    RecordUI();
    state = hub->AddSubStateImmediately<UITutorialState>();
    ASSERT_NE(state, nullptr);
  }
  // Has to be called before the page naming this key is entered, since an unknown key aborts the
  // run. The button gives the target something to press.
  TutorialFocusObject& Marker(const std::string& key) {
    GameObject& object = engine.world().CreateObject(key, nullptr, std::make_unique<RectTransform>());
    object.AddComponent<ButtonEx>();
    auto& marker = object.AddComponent<TutorialFocusObject>();
    marker.Key = key;
    TutorialManager::AddFocusObject(marker);
    return marker;
  }
  void Begin(eTutorialType type = eTutorialType::Artifact) { UIStateManager::Send(EventName::OnStartTutorial, type); }
  // The key of the row showing now; empty without a run.
  std::string Page() const {
    // Checked first, so the current tutorial's data is not read when there is no run.
    if (!state->IsRunning()) return {};
    const TableTutorialData* row = state->Model->CurrentTutorialData->CurrentTableTutorialData;
    return row ? row->Key : std::string();
  }
  UITutorialOverlay& Overlay() {
    UITutorialOverlay* overlay = FindTutorialOverlay();
    // EXPECT instead of ASSERT, because ASSERT returns without a value and this function has to
    // return a reference.
    EXPECT_NE(overlay, nullptr);
    return *overlay;
  }

  UITutorialState* state = nullptr;
};

TEST_F(TutorialRunTest, RowsPlayInTableOrderAndTheLastCompletesAndSaves) {
  // One row for each kind of page: a talk, a focus and a system text. Each is left in its own way
  // below.
  Start({kTalk, kFocus, R"("system_script_key": "System_1")"});
  Marker("Focus_Test");
  Begin();
  EXPECT_EQ(Page(), "Tutorial_901");
  EXPECT_TRUE(Game().IsLockSaveData);
  EXPECT_TRUE(Overlay().IsShown());
  EXPECT_TRUE(Overlay().CutSceneTalkBottom->gameObject().activeSelf()) << "no \"Top\" in the speaker: the bottom box";
  // An explicit save request during the run, to prove that the lock holds it back and not merely
  // that nobody asked.
  Game().SaveData();
  EXPECT_FALSE(ProfileSaved()) << "nothing is written while a run goes";

  UIStateManager::Send(EventName::OnTalkComplete);
  EXPECT_EQ(Page(), "Tutorial_902") << "the index moves at once";
  // The row changes with the event, but the overlay follows after a short delay, so what is shown
  // can be checked only after time has passed.
  Run(0.1);
  EXPECT_TRUE(Overlay().CutSceneFocus->gameObject().activeSelf());
  EXPECT_FALSE(Overlay().CutSceneTalkBottom->gameObject().activeSelf()) << "the talk of the page before is hidden";
  Overlay().CutSceneFocus->OnFocusClick();
  Run(0.1);
  EXPECT_EQ(Page(), "Tutorial_903");
  EXPECT_TRUE(Overlay().CutSceneSystem->gameObject().activeSelf());

  // Leaving the last page ends the run within this call, with no delay to wait for.
  Overlay().CutSceneSystem->OnTalkClick();
  EXPECT_FALSE(state->IsRunning());
  EXPECT_TRUE(Game().IsTutorialComplete(eTutorialType::Artifact));
  EXPECT_FALSE(Game().IsLockSaveData);
  EXPECT_FALSE(Game().IsTutorial());
  EXPECT_FALSE(Overlay().IsShown());
  EXPECT_EQ(Count(EventName::OnRefreshLobbyArena), 1);
  // The save file appears only after time has run, although the lock is already off.
  Run(0.1);
  EXPECT_TRUE(ProfileSaved()) << "completion saves at once";
}

TEST_F(TutorialRunTest, AnAbortLeavesTheTutorialDueAndSavingOn) {
  Start({kTalk, kTalk});
  Begin();
  // Moves to the second page first, so the restart at the end can be told from a run that resumes
  // where it stopped.
  UIStateManager::Send(EventName::OnTalkComplete);
  Run(0.1);
  UIStateManager::Send(EventName::OnCloseTutorial);
  EXPECT_FALSE(state->IsRunning());
  EXPECT_FALSE(Game().IsTutorialComplete(eTutorialType::Artifact));
  EXPECT_FALSE(Game().IsLockSaveData);
  EXPECT_FALSE(Overlay().IsShown());
  // Gives a delayed save time to be written; without the wait the next check would prove little.
  Run(0.2);
  EXPECT_FALSE(ProfileSaved()) << "an abort saves nothing";
  Begin();
  EXPECT_EQ(Page(), "Tutorial_901") << "the next trigger starts it from its first page";
}

TEST_F(TutorialRunTest, LeavingTheScreenMidRunUnlocksSaving) {
  // The middle page has a timer, so a run that outlived its screen would have both a pending page
  // change and a timer to fire.
  Start({kTalk, R"("duration": 0.5)", kTalk});
  Begin();
  UIStateManager::Send(EventName::OnTalkComplete);  // a leave task is pending
  hub->SetRemoveSubStateImmediately(UIStateType::Of<UITutorialState>());
  EXPECT_FALSE(Game().IsLockSaveData);
  EXPECT_FALSE(Game().IsTutorial());
  EXPECT_FALSE(Game().IsTutorialComplete(eTutorialType::Artifact));
  // One second outlasts the leave delay and the 0.5 second timer together.
  Run(1);  // nothing of the dropped run fires afterwards
  Game().SaveData();
  EXPECT_TRUE(ProfileSaved());
}

TEST_F(TutorialRunTest, TwoCompletionsWithinTheLeaveDelayAdvanceOnce) {
  // Three rows are needed: a double advance would end on the third, Tutorial_903, instead of
  // completing the run.
  Start({kTalk, kTalk, kTalk});
  Begin();
  UIStateManager::Send(EventName::OnTalkComplete);
  UIStateManager::Send(EventName::OnTalkComplete);
  Run(0.03);
  // A different completion event, still inside the delay, shows that the pending leave blocks
  // further requests whatever their source.
  UIStateManager::Send(EventName::OnFocusComplete);
  Run(0.1);
  EXPECT_EQ(Page(), "Tutorial_902");
}

TEST_F(TutorialRunTest, APageLeftEarlyDoesNotMoveTheNextOneOn) {
  // The first page has its own timer; the player taps on long before it
  // runs out, into a page of its own class (the guide quest's first page),
  // which does not replay the plain page and so never restarts its timer.
  Start({kTalk + R"(, "duration": 1)", kTalk + R"(, "exception_num": 1)", kTalk}, "GuideQuestStart");
  Begin(eTutorialType::GuideQuestStart);
  UIStateManager::Send(EventName::OnNextTutorialPage);  // past the profile tables' own first page
  Run(0.1);
  ASSERT_EQ(Page(), "Tutorial_901");
  // Leaves about 0.7 seconds on the first page's timer when the player taps on.
  Run(0.3);
  UIStateManager::Send(EventName::OnTalkComplete);
  // Runs well past the rest of that timer. Had it survived the page change, it would have moved
  // the run to Tutorial_903.
  Run(2);
  EXPECT_EQ(Page(), "Tutorial_902");
}

TEST_F(TutorialRunTest, ATimedFocusPageIgnoresTheSpotlightAndMovesOnByItsTimer) {
  Start({kFocus + R"(, "duration": 0.5)", kTalk});
  Marker("Focus_Test");
  Begin();
  Overlay().CutSceneFocus->OnFocusClick();
  // Long enough for a page change caused by the tap to show, yet short of the 0.5 second timer.
  // The next Run brings the total to 0.7 and passes it.
  Run(0.2);
  EXPECT_EQ(Page(), "Tutorial_901");
  Run(0.5);
  EXPECT_EQ(Page(), "Tutorial_902");
}

TEST_F(TutorialRunTest, AFocusKeyNobodyRegisteredAbortsTheRunCleanly) {
  Start({R"("focus_type": "Object", "focus_object_key": "Focus_Nowhere")", kTalk});
  std::vector<std::string> warnings;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning) warnings.emplace_back(text);
  });
  // The abort happens inside this call, so the callback can be removed right after it and no time
  // has to pass.
  Begin();
  Log::RemoveCallback(id);
  EXPECT_FALSE(state->IsRunning());
  EXPECT_FALSE(Game().IsLockSaveData);
  EXPECT_FALSE(Game().IsTutorialComplete(eTutorialType::Artifact));
  EXPECT_FALSE(Overlay().IsShown());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Focus_Nowhere"), std::string::npos);
  // The run sends the close event itself; the test does not.
  EXPECT_EQ(Count(EventName::OnCloseTutorial), 1);
  Run(0.2);
  EXPECT_FALSE(ProfileSaved());
}

TEST_F(TutorialRunTest, StartsThatAreRefused) {
  Start({kTalk});
  struct Case {
    const char* why;
    eTutorialType type;
    bool showTutorials;
    bool completeFirst;
  };
  // The cases share one profile, so their order matters. Hidden tutorials come first, while
  // Artifact is still due; once it is completed in the second case, the later ones use other types
  // so that the completion is not what refuses them.
  const Case cases[] = {
      {"tutorials hidden by the build flag", eTutorialType::Artifact, false, false},
      {"the type is complete", eTutorialType::Artifact, true, true},
      {"the type has no rows", eTutorialType::Shop, true, false},
      {"no type given", eTutorialType::None, true, false},
  };
  for (const Case& c : cases) {
    // This is global data that outlives the loop, which is why it is set back to true at the end.
    GlobalData::Data().IsShowTutorial = c.showTutorials;
    if (c.completeFirst) Game().SetTutorialComplete(c.type);
    Begin(c.type);
    EXPECT_FALSE(state->IsRunning()) << c.why;
    EXPECT_FALSE(Game().IsLockSaveData) << c.why;
  }
  GlobalData::Data().IsShowTutorial = true;
}

TEST_F(TutorialRunTest, AStartForATypeWithoutRowsLogsOnce) {
  Start({kTalk});
  int warnings = 0;
  // The comparison adds 1 for a warning and 0 for other kinds of log line.
  int id = Log::AddCallback([&](std::string_view, std::string_view, LogKind kind) { warnings += kind == LogKind::Warning; });
  Begin(eTutorialType::Quest);
  // The repeated start is refused again, but silently.
  Begin(eTutorialType::Quest);
  Log::RemoveCallback(id);
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(state->IsRunning());
}

TEST_F(TutorialRunTest, APageWhoseTextsAreMissingShowsTheirKeysAndSaysSoOnce) {
  Start({R"("script_key": "Talk_Missing", "script_object_key": "King_Bottom", "system_script_key": "System_Missing")"});
  // Clears the memory of one-time warnings, so texts reported earlier in the process are counted
  // afresh.
  Log::ResetOnce();
  std::vector<std::string> warnings;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning) warnings.emplace_back(text);
  });
  for (int round = 0; round < 2; ++round) {
    Begin();
    ASSERT_EQ(Page(), "Tutorial_901");
    // A missing text falls back to its key followed by "Not Find", so the page still shows
    // something that names the gap.
    EXPECT_EQ(Overlay().CutSceneTalkBottom->cachedText, "Talk_Missing Not Find");
    ASSERT_NE(Overlay().CutSceneSystem->TextSystem.Get(), nullptr);
    EXPECT_EQ(Overlay().CutSceneSystem->TextSystem->text(), "System_Missing Not Find");
    // An abort leaves the type due, so the second round can show the same page again.
    UIStateManager::Send(EventName::OnCloseTutorial);
  }
  Log::RemoveCallback(id);
  // Two missing texts shown in two rounds make four lookups but two warnings.
  EXPECT_EQ(warnings.size(), 2u) << "one for each missing text, however often shown";
}

}  // namespace
}  // namespace qm::lobbytest
