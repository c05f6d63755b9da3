// The loading sequence of the persistent scene manager, driven by the title
// on the stepped clock: the progress it reports, the network and server-time
// waits with their alerts, the terms and consent waits, the sign-in, the
// platform calls, a start-up whose tables or content fail (and the status it
// ends with), and the profile notice in a window and headless.
#include "app/flow/game_scene_manager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/localize_manager.h"
#include "app/unbiased_time.h"
#include "data/user_data.h"
#include "engine/input/input_state.h"
#include "foundation/global_data.h"
#include "tests/app/flow/startup_fixture.h"
#include "tests/app/temp_content.h"

namespace qm {
namespace {

using testing::StartupHarness;
using testing::StartupTest;

TEST_F(StartupTest, ProgressRisesOneStepAFrameAndEndsAtOne) {
  run.AcceptTerms();
  run.Boot();
  std::vector<int64_t> frames;
  ASSERT_TRUE(run.StepUntil([&] {
    if (run.hub->progress.size() > frames.size()) {
      EXPECT_EQ(run.hub->progress.size(), frames.size() + 1) << "two progress reports in one frame";
      frames.push_back(engine.time().frameCount);
    }
    return run.CurrentState() == "LobbyState_Running";
  }));
  EXPECT_EQ(run.hub->progress, (std::vector<float>{0, 0.8f, 0.85f, 0.86f, 0.87f, 0.88f, 0.89f, 0.9f, 1.0f}));
  // Steps 1 to 6 of the table take one frame each: 0.8 two frames after 0.
  ASSERT_EQ(frames.size(), 9u);
  EXPECT_EQ(frames[1] - frames[0], 2);
  EXPECT_EQ(frames[2] - frames[1], 2);
  EXPECT_GE(frames[4] - frames[3], 2 * 60) << "the network step waits 2 s first";
  EXPECT_EQ(run.CountOf("OnLoadingComplete"), 1);
}

// Each false connection answer and each server time of 0 opens an alert
// (confirm only, the network texts); closing it asks again, whether by its
// button or by the back key. Start-up waits at 0.86 meanwhile.
TEST(StartupNetworkTest, EveryFailedAnswerOpensAnAlertWhoseClosingAsksAgain) {
  struct Case {
    const char* what;
    std::deque<bool> connection;  // the first answers the backend's own check at start
    std::deque<int64_t> time;
    bool byBackKey;
    int alerts, connectionRequests, timeRequests;
  };
  const std::vector<Case> cases{
      {"connection fails twice", {true, false, false}, {}, false, 2, 4, 1},
      {"connection fails, back key refused", {true, false}, {}, true, 1, 3, 1},
      {"server time fails twice", {}, {0, 0}, false, 2, 2, 3},
      {"server time fails twice, back key refused", {}, {0, 0}, true, 2, 2, 3},
      {"both fail once", {true, false}, {0}, false, 2, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    StartupHarness run(engine);
    run.AcceptTerms();
    run.backend().connectionAnswers = c.connection;
    run.backend().timeAnswers = c.time;
    run.Boot();
    int closed = 0;
    ASSERT_TRUE(run.StepUntil([&] {
      if (const testing::UIProbe::Popup* alert = run.hub->TopPopup()) {
        EXPECT_EQ(run.LastProgress(), 0.86f);
        EXPECT_EQ(alert->alert.PopupButtonMask, int(ePopupButtonType::Confirm));
        EXPECT_EQ(alert->alert.Description(), LocalizeManager::Localize("Localize_Common_39"));
        EXPECT_EQ(alert->alert.ConfirmText(), "Retry");
        if (c.byBackKey) {
          // A retry-only alert cannot be closed by the back key: it stays until confirmed.
          run.hub->PressBack();
          EXPECT_NE(run.hub->TopPopup(), nullptr);
        }
        run.hub->Confirm();
        ++closed;
      }
      return run.CurrentState() == "LobbyState_Running";
    }));
    EXPECT_EQ(run.hub->alertsOpened, c.alerts);
    EXPECT_EQ(closed, c.alerts);
    EXPECT_EQ(run.backend().connectionRequests, c.connectionRequests);
    EXPECT_EQ(run.backend().timeRequests, c.timeRequests);
    EXPECT_TRUE(UnbiasedTime::Instance().IsReady());
  }
}

TEST_F(StartupTest, ABackendThatCannotStartKeepsAskingAndNeverGoesOn) {
  run.AcceptTerms();
  run.backend().startFails = true;
  run.Boot();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(run.StepUntil([&] { return run.hub->TopPopup() != nullptr; }));
    run.StepSeconds(1);
    run.hub->Confirm();
  }
  run.StepSeconds(5);
  EXPECT_EQ(run.hub->alertsOpened, 4) << "each close asked again and got another alert";
  EXPECT_EQ(run.LastProgress(), 0.86f);
  EXPECT_EQ(run.CurrentState(), "TitleState_Running");
  EXPECT_EQ(run.backend().timeRequests, 0) << "no time is asked without a connection";
}

// Answers that come 1.7 s late are polled every 0.5 s until they come. The
// network step asks only after 2 s, so the backend's own check at start has
// answered by then: when it found a connection only the server time is
// waited for; when it did not, the step's own connection request is too.
TEST(StartupNetworkTest, LateAnswersArePolledUntilTheyCome) {
  struct Case {
    bool connectedAtStart;
    double minSeconds, maxSeconds;  // from 0.86 to 0.87
  };
  for (Case c : {Case{true, 2 + 1.7, 2 + 1.7 + 0.6}, Case{false, 2 + 1.7 + 1.7, 2 + 2 * (1.7 + 0.5) + 0.1}}) {
    SCOPED_TRACE(c.connectedAtStart ? "connected at start" : "not connected at start");
    Engine engine;
    StartupHarness run(engine);
    run.AcceptTerms();
    run.backend().answerDelaySeconds = 1.7;
    run.backend().connectionAnswers = {c.connectedAtStart};
    run.Boot();
    double at086 = -1, at087 = -1;
    ASSERT_TRUE(run.StepUntil([&] {
      if (at086 < 0 && run.LastProgress() == 0.86f) at086 = engine.time().unscaledTime;
      if (at087 < 0 && run.LastProgress() == 0.87f) at087 = engine.time().unscaledTime;
      return run.CurrentState() == "LobbyState_Running";
    }));
    EXPECT_GE(at087 - at086, c.minSeconds);
    EXPECT_LE(at087 - at086, c.maxSeconds);
    EXPECT_EQ(run.hub->alertsOpened, 0);
    EXPECT_EQ(run.backend().timeRequests, 1);
  }
}

TEST_F(StartupTest, TheTermsWaitUntilAcceptedAndRefuseTheBackKey) {
  run.Boot();
  ASSERT_TRUE(run.StepUntil([&] { return run.hub->TopPopup() != nullptr; }));
  EXPECT_EQ(run.hub->TopPopup()->kind, testing::UIProbe::PopupKind::Terms);
  EXPECT_EQ(run.LastProgress(), 0.87f);
  run.StepSeconds(5);
  EXPECT_EQ(run.LastProgress(), 0.87f) << "start-up waits with the terms open";
  run.hub->PressBack();
  run.StepFrames(3);
  ASSERT_NE(run.hub->TopPopup(), nullptr);
  EXPECT_EQ(run.hub->TopPopup()->kind, testing::UIProbe::PopupKind::Terms) << "the terms refuse to close unaccepted";
  EXPECT_FALSE(GlobalData::IsTerms());
  run.hub->Confirm();
  EXPECT_TRUE(GlobalData::IsTerms());
  EXPECT_EQ(engine.prefs().GetInt("Terms"), 1);
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  EXPECT_EQ(run.CountOf("OpenTermsPopup"), 1);
}

TEST_F(StartupTest, UndeterminedConsentWaitsForItsPopupThenAsks) {
  run.AcceptTerms();
  run.services().consentNotDetermined = true;
  run.Boot();
  ASSERT_TRUE(run.StepUntil([&] { return run.hub->TopPopup() != nullptr; }));
  EXPECT_EQ(run.hub->TopPopup()->kind, testing::UIProbe::PopupKind::Consent);
  run.StepSeconds(2);
  EXPECT_EQ(run.LastProgress(), 0.88f);
  EXPECT_EQ(run.services().CountOf("RequestAuthorization"), 0) << "authorisation is asked once the popup closed";
  // The player's back key closes it.
  InputState& input = engine.Service<InputState>();
  input.QueueKey(kBackKey, true);
  run.Step();
  input.QueueKey(kBackKey, false);
  EXPECT_EQ(run.hub->TopPopup(), nullptr);
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  EXPECT_EQ(run.services().CountOf("RequestAuthorization"), 1);
}

TEST(StartupSignInTest, OnlyAPlayerWhoSignedInBeforeSignsInAndTheWaitIsBounded) {
  struct Case {
    const char* what;
    bool signedInBefore, succeeds, neverAnswers;
    int logIns, syncs;
    double minSeconds;
  };
  const std::vector<Case> cases{
      {"never signed in", false, true, false, 0, 0, 0},
      {"signed in before", true, true, false, 1, 1, 0},
      {"sign-in fails", true, false, false, 1, 0, 0},
      {"the platform never answers", true, false, true, 1, 0, GameSceneManager::kSignInLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    StartupHarness run(engine);
    run.AcceptTerms();
    GlobalData::SetIsServiceLogin(c.signedInBefore);
    run.services().logInSucceeds = c.succeeds;
    run.services().logInNeverAnswers = c.neverAnswers;
    run.Boot();
    double at09 = -1;
    ASSERT_TRUE(run.StepUntil(
        [&] {
          if (at09 < 0 && run.LastProgress() == 0.9f) at09 = engine.time().unscaledTime;
          return run.LastProgress() == 1.0f;
        },
        6000));
    EXPECT_EQ(run.services().CountOf("LogIn"), c.logIns);
    EXPECT_EQ(run.services().CountOf("SyncCloud"), c.syncs);
    EXPECT_GE(engine.time().unscaledTime - at09, c.minSeconds);
    EXPECT_LT(engine.time().unscaledTime - at09, c.minSeconds + 1);
  }
}

TEST_F(StartupTest, ThePlatformIsStartedInTheSequencesOrder) {
  run.AcceptTerms();
  run.Boot();
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  EXPECT_EQ(run.services().calls,
            (std::vector<std::string>{"InitializeConsent", "InitializeSocial", "InitializeAttribution",
                                      "RequestAuthorization", "InitializeLocalPush", "InitializeAds", "InitializeIAP"}));
  // The tables, then a new profile (its push option on), then one save asked for.
  EXPECT_TRUE(run.TablesLoaded());
  EXPECT_TRUE(Data::Option().isNotification);
  EXPECT_EQ(run.SaveRequests(), 1);
  EXPECT_EQ(run.LastSaveDelay(), 1.0f);
  EXPECT_EQ(run.backend().initializeCount, 1);
  EXPECT_EQ(run.backend().subscribedTopics, (std::set<std::string>{"all", "aos"}));
}

TEST_F(StartupTest, ThePushOptionOffLeavesNoTopic) {
  run.PlantProfile([](GameData& game) { game.User().optionData.isNotification = false; });
  run.backend().subscribedTopics = {"all", "ios", "aos"};
  run.AcceptTerms();
  run.Boot();
  ASSERT_TRUE(run.StepUntil([&] { return run.LastProgress() >= 0.87f; }));
  EXPECT_FALSE(Data::Option().isNotification) << "the saved profile was loaded";
  EXPECT_TRUE(run.backend().subscribedTopics.empty());
}

TEST_F(StartupTest, DestroyDataErasesTheProfileBeforeItLoads) {
  run.PlantProfile([](GameData& game) {
    game.User().optionData.isNotification = false;
    game.User().SetNickName("Before");
  });
  GlobalData::Data().IsDestroyData = true;
  run.AcceptTerms();
  run.Boot();
  ASSERT_TRUE(run.StepUntil([&] { return run.LastProgress() >= 0.87f; }));
  EXPECT_NE(Data::User().nickName, "Before") << "a new profile, made after the erase";
  EXPECT_TRUE(Data::Option().isNotification);
  EXPECT_EQ(run.backend().subscribedTopics, (std::set<std::string>{"all", "aos"}));
  EXPECT_FALSE(engine.prefs().HasKey("Terms")) << "every preference went with the profile";
}

TEST(StartupTablesTest, TablesThatFailStopStartUpAtItsFirstStep) {
  // The game's content with a table asset cut short.
  testing::TempContent content;
  for (const auto& entry : std::filesystem::directory_iterator(QM_TEST_CONTENT_DIR))
    if (entry.path().filename() != "tbl_data")
      std::filesystem::create_directory_symlink(entry.path(), std::filesystem::path(content.dir()) / entry.path().filename());
  std::filesystem::create_directories(std::filesystem::path(content.dir()) / "tbl_data");
  std::ofstream(std::filesystem::path(content.dir()) / "tbl_data" / "tbl_data.json") << "{\n  \"Card_1\": {\n";
  EngineConfig config;
  config.contentDir = content.dir();
  Engine engine(config);
  StartupHarness run(engine);
  run.AcceptTerms();
  std::vector<std::string> errors;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Error) errors.emplace_back(text);
  });
  run.Boot();
  run.StepSeconds(10);
  Log::RemoveCallback(id);
  EXPECT_EQ(run.hub->progress, std::vector<float>{0});
  EXPECT_EQ(run.backend().initializeCount, 0);
  EXPECT_EQ(run.CurrentState(), "TitleState_Running");
  EXPECT_EQ(engine.scenes().activeSceneName(), "TitleScene") << "no next scene is loaded";
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().rfind("Start-up stopped: the static tables cannot be used (", 0), 0u) << errors.back();
  EXPECT_NE(errors.back().find("tbl_data"), std::string::npos) << errors.back();
}

// In test mode the title waits for the test panel's "OnStartLoadScene"; the
// network step then asks once for each answer without waiting.
TEST_F(StartupTest, TestModeWaitsForThePanelAndSkipsTheNetworkWaits) {
  GlobalData::Data().IsTestMode = true;
  run.AcceptTerms();
  run.Boot();
  ASSERT_TRUE(run.StepUntilState("TitleState_Running"));
  run.StepSeconds(5);
  EXPECT_TRUE(run.hub->progress.empty()) << "nothing starts before the panel says so";
  GameStateManager::Send("OnStartLoadScene");
  GameStateManager::Send("OnStartLoadScene");
  int64_t at086 = -1, at087 = -1;
  ASSERT_TRUE(run.StepUntil([&] {
    if (at086 < 0 && run.LastProgress() == 0.86f) at086 = engine.time().frameCount;
    if (at087 < 0 && run.LastProgress() == 0.87f) at087 = engine.time().frameCount;
    return run.CurrentState() == "LobbyState_Running";
  }));
  EXPECT_LE(at087 - at086, 3);
  EXPECT_EQ(run.hub->progress.size(), 9u) << "a second start message starts no second sequence";
  EXPECT_EQ(run.backend().connectionRequests, 2) << "the backend's own check and one request";
  EXPECT_EQ(run.backend().timeRequests, 1);
}

// In a window, what happened to a damaged profile is told in the alert dialog
// before the lobby, and the start waits until the player has read it.
TEST(StartupNoticeTest, ADamagedProfileIsToldInAnAlertBeforeTheLobby) {
  EngineConfig config;
  config.headless = false;
  Engine engine(config);
  StartupHarness run(engine);
  run.AcceptTerms();
  engine.device().persistentDataPath = run.profileFolder.dir();
  std::ofstream(std::filesystem::path(run.profileFolder.dir()) / "key_user.bin", std::ios::binary) << "not a profile";
  run.Boot();
  ASSERT_TRUE(run.StepUntil([&] { return run.hub->TopPopup() != nullptr; }));
  ASSERT_EQ(run.hub->TopPopup()->kind, testing::UIProbe::PopupKind::Alert);
  EXPECT_NE(run.hub->TopPopup()->alert.Description().find("new profile was started"), std::string::npos)
      << run.hub->TopPopup()->alert.Description();
  const float waiting = run.LastProgress();
  run.StepSeconds(3);
  EXPECT_EQ(run.LastProgress(), waiting) << "the start waits for the notice to be read";
  run.hub->Confirm();
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  EXPECT_EQ(run.CountOf("OpenAlertPopup"), 1) << "told once";
}

// Headless nobody reads an alert: the notice is printed once and the start
// goes on to the lobby by itself.
TEST(StartupNoticeTest, HeadlessTheNoticeIsPrintedOnceAndTheStartGoesOn) {
  Engine engine;
  StartupHarness run(engine);
  run.AcceptTerms();
  engine.device().persistentDataPath = run.profileFolder.dir();
  std::ofstream(std::filesystem::path(run.profileFolder.dir()) / "key_user.bin", std::ios::binary) << "not a profile";
  ::testing::internal::CaptureStdout();
  run.Boot();
  const bool inLobby = run.StepUntilState("LobbyState_Running");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(inLobby);
  const std::string line = "Profile notice: ";
  const size_t at = printed.find(line);
  ASSERT_NE(at, std::string::npos) << printed;
  EXPECT_NE(printed.find("new profile was started", at), std::string::npos) << printed;
  EXPECT_EQ(printed.find(line, at + 1), std::string::npos) << "printed once";
  EXPECT_EQ(run.CountOf("OpenAlertPopup"), 0);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(run.profileFolder.dir()) / "key_user.bin.damaged"));
}

// Content lacking a row the game needs stops the start with a failure
// status: headless at once, in a window once the player has read why.
TEST(StartupStopTest, ContentLackingARowEndsTheRunWithAFailureStatusInBothModes) {
  testing::TempContent content;
  const std::filesystem::path dir(content.dir());
  for (const auto& entry : std::filesystem::directory_iterator(QM_TEST_CONTENT_DIR))
    if (entry.path().filename() != "tbl_data") std::filesystem::create_directory_symlink(entry.path(), dir / entry.path().filename());
  std::ifstream in(std::filesystem::path(QM_TEST_CONTENT_DIR) / "tbl_data" / "tbl_data.json", std::ios::binary);
  std::string asset((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t row = asset.find("\n  \"DefineValue_USER_NEED_EXP_INCREACE\": ");
  ASSERT_NE(row, std::string::npos);
  asset.erase(row, asset.find('\n', row + 1) - row);
  std::filesystem::create_directories(dir / "tbl_data");
  std::ofstream(dir / "tbl_data" / "tbl_data.json", std::ios::binary) << asset;

  for (const bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "in a window");
    EngineConfig config;
    config.contentDir = content.dir();
    config.headless = headless;
    Engine engine(config);
    StartupHarness run(engine);
    run.AcceptTerms();
    ::testing::internal::CaptureStdout();
    run.Boot();
    run.StepSeconds(3);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(run.CurrentState(), "TitleState_Running");
    if (headless) {
      EXPECT_NE(printed.find("Start-up stopped: "), std::string::npos) << printed;
      EXPECT_NE(printed.find("DefineValue_USER_NEED_EXP_INCREACE"), std::string::npos) << printed;
      EXPECT_TRUE(engine.quitRequested());
      EXPECT_EQ(engine.exitStatus(), GameSceneManager::kStartupStoppedExitStatus);
      continue;
    }
    ASSERT_NE(run.hub->TopPopup(), nullptr);
    ASSERT_EQ(run.hub->TopPopup()->kind, testing::UIProbe::PopupKind::Alert);
    const std::string told = run.hub->TopPopup()->alert.Description();
    EXPECT_EQ(told.rfind("Start-up stopped: ", 0), 0u) << told;
    EXPECT_NE(told.find("DefineValue_USER_NEED_EXP_INCREACE"), std::string::npos) << told;
    EXPECT_FALSE(engine.quitRequested()) << "the window stays until the player has read why";
    EXPECT_EQ(engine.exitStatus(), GameSceneManager::kStartupStoppedExitStatus)
        << "a window closed over the alert ends the run as a failure too";
    run.hub->Confirm();
    run.Step();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitStatus(), GameSceneManager::kStartupStoppedExitStatus);
  }
}

// The scenes and templates the title, the lobby and the battles are built
// from are checked before the profile is read: a missing or malformed one
// is named with its file and place, and the start stops with the failure
// status (headless at once). A malformed sprite catalogue or build
// configuration only logs and falls back, as before.
TEST(StartupStopTest, AMissingOrMalformedSceneOrTemplateStopsTheStartNamingFileAndPlace) {
  struct Case {
    const char* name;
    std::string file;     // under the content folder
    std::string text;     // written over it; empty removes it
    std::string named;    // what the stop names
    bool stops;
    std::string firstScene = "TitleScene";
  };
  const Case cases[] = {
      {"a malformed arena scene", "scenes/ArenaScene.json", "{\n  \"roots\": [\n    {\"name\": }\n", "ArenaScene.json:3:", true},
      {"a missing title scene", "scenes/TitleScene.json", "", "TitleScene.json: missing", true, "LobbyScene"},
      {"a malformed battle template", "Prefab/UI/UIRootDungeonPvP.json", "{\"name\": \"UIRootDungeonPvP\",", "UIRootDungeonPvP.json:1:", true},
      {"a pool's missing popup template", "Prefab/Popup/UIGameClearPopup.json", "", "UIGameClearPopup.json: missing", true},
      {"a malformed sprite catalogue", "sprites/lobby.json", "{ not json", "", false},
      {"a malformed build configuration", "GlobalData/GlobalData.json", "{ not json", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempContent content;
    const std::filesystem::path dir(content.dir());
    // The shipped content, with the case's file's own folder copied so it can be changed.
    const std::filesystem::path shipped(QM_TEST_CONTENT_DIR);
    const std::string top = c.file.substr(0, c.file.find('/'));
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      if (entry.path().filename() == top)
        std::filesystem::copy(entry.path(), dir / top, std::filesystem::copy_options::recursive);
      else
        std::filesystem::create_directory_symlink(entry.path(), dir / entry.path().filename());
    }
    ASSERT_TRUE(std::filesystem::exists(dir / c.file)) << "the case changes a shipped file";
    if (c.text.empty()) std::filesystem::remove(dir / c.file);
    else std::ofstream(dir / c.file, std::ios::binary) << c.text;

    EngineConfig config;
    config.contentDir = content.dir();
    config.headless = true;
    Engine engine(config);
    StartupHarness run(engine);
    run.AcceptTerms();
    ::testing::internal::CaptureStdout();
    run.Boot(c.firstScene);
    run.StepSeconds(3);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    if (!c.stops) {
      EXPECT_EQ(printed.find("Start-up stopped"), std::string::npos) << printed;
      EXPECT_FALSE(engine.quitRequested());
      continue;
    }
    EXPECT_NE(run.CurrentState(), "LobbyState_Running") << "stopped on the way";
    EXPECT_NE(printed.find("Start-up stopped: "), std::string::npos) << printed;
    EXPECT_NE(printed.find(c.named), std::string::npos) << printed;
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitStatus(), GameSceneManager::kStartupStoppedExitStatus);
  }
}

}  // namespace
}  // namespace qm
