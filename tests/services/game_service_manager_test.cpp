// Sign-in, leaderboards and the cloud store on the desktop stand-ins.
#include "services/game_service_manager.h"

#include <fstream>

#include "foundation/global_data.h"
#include "data/data.h"
#include "service_fixture.h"
#include "services/desktop_game_services.h"
#include "services/service_settings.h"
#include "services/stand_in_file.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

class GameServiceTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    manager = &GameServiceManager::Instance();
    services = static_cast<DesktopGameServices*>(&manager->services());
    cloud = static_cast<DesktopCloudStore*>(&manager->cloud());
  }
  std::function<void(bool)> Answers() {
    return [this](bool ok) { answers.push_back(ok); };
  }
  // A failed ASSERT ends only this helper and not the calling test, though the test is still
  // marked as failed.
  void SignIn() {
    manager->LogIn(nullptr);
    StepSeconds(0.5);
    ASSERT_TRUE(manager->IsAuthenticated());
  }

  GameServiceManager* manager = nullptr;
  DesktopGameServices* services = nullptr;
  DesktopCloudStore* cloud = nullptr;
  std::vector<bool> answers;
};

// Missing services are no refusal by the player: the preference stays true, whereas a refused
// sign-in sets it to false.
TEST_F(GameServiceTest, ASignInWithoutGameServicesAnswersFalseAtOnceAndKeepsThePreference) {
  GlobalData::SetIsServiceLogin(true);
  ServiceSettings::Get().gameServicesAvailable = false;
  manager->LogIn(Answers());
  EXPECT_THAT(answers, ElementsAre(false));
  EXPECT_TRUE(GlobalData::IsServiceLogin());
  EXPECT_EQ(services->authenticateCount, 0);
}

TEST_F(GameServiceTest, EachSignInAnswerReachesTheCallerOnceAndIsRemembered) {
  struct Case {
    DesktopGameServices::SignIn answer;
    double waited;
    bool result;
  };
  // Accept has to come last: once signed in, LogIn answers true without asking the services, and a
  // later scripted answer would never be used.
  const Case cases[] = {{DesktopGameServices::SignIn::Refuse, 0.5, false},
                        {DesktopGameServices::SignIn::Error, 0.5, false},
                        {DesktopGameServices::SignIn::NoAnswer, GameServiceManager::kAnswerLimitSeconds + 0.1, false},
                        {DesktopGameServices::SignIn::Accept, 0.5, true}};
  for (const Case& c : cases) {
    answers.clear();
    // The preference starts as the opposite of what is expected, so the check at the end proves
    // that the answer wrote it.
    GlobalData::SetIsServiceLogin(!c.result);
    services->signIns.push_back(c.answer);
    manager->LogIn(Answers());
    // Without an answer this stops 0.3 s short of the limit, where nothing may have been reported;
    // the next 0.5 s passes it by 0.2 s. The other cases are simply read after 0.6 s.
    StepSeconds(c.waited - 0.4);
    if (c.answer == DesktopGameServices::SignIn::NoAnswer) {
      EXPECT_TRUE(answers.empty());
    }
    StepSeconds(0.5);
    EXPECT_THAT(answers, ElementsAre(c.result));
    EXPECT_EQ(GlobalData::IsServiceLogin(), c.result);
  }
  // Signed in already: true again without asking the services.
  const int asked = services->authenticateCount;
  manager->LogIn(Answers());
  EXPECT_EQ(services->authenticateCount, asked);
  EXPECT_THAT(answers, ElementsAre(true, true));
}

// The player is signed in but the preference is off, so LoginToAction has only the preference to
// mend and answers before it returns. Logging out then clears both the session and the preference.
TEST_F(GameServiceTest, AnActionOnASignedInPlayerSetsThePreferenceWithoutANewSignIn) {
  SignIn();
  GlobalData::SetIsServiceLogin(false);
  const int asked = services->authenticateCount;
  manager->LoginToAction(Answers());
  EXPECT_THAT(answers, ElementsAre(true));
  EXPECT_TRUE(GlobalData::IsServiceLogin());
  EXPECT_EQ(services->authenticateCount, asked);

  manager->LogOut(Answers());
  StepSeconds(0.5);
  EXPECT_THAT(answers, ElementsAre(true, true));
  EXPECT_FALSE(GlobalData::IsServiceLogin());
  EXPECT_FALSE(manager->IsAuthenticated());
}

// Both reports come before the sign-in and must still read as zero after it, which shows that they
// are dropped and not held back for later. Once signed in, 40 followed by 30 leaves 40.
TEST_F(GameServiceTest, ReportsWhileSignedOutAreDroppedAndTheBestScoreStays) {
  manager->ReportLeaderboard(GameServiceGlobalID::HighestTrophy, 50);
  manager->ReportAchievement(GameServiceGlobalID::AchieveArena2, 1.0);
  SignIn();
  EXPECT_EQ(services->Best("HighestTrophy"), 0);
  EXPECT_EQ(services->Progress("AchieveArena2"), 0);
  manager->ReportLeaderboard(GameServiceGlobalID::HighestTrophy, 40);
  manager->ReportLeaderboard(GameServiceGlobalID::HighestTrophy, 30);
  manager->ReportLeaderboard(GameServiceGlobalID::HighestCrown, 7);
  EXPECT_EQ(services->Best("HighestTrophy"), 40);

  // The services remember the sign-in and the scores between runs.
  DesktopGameServices again;
  EXPECT_TRUE(again.IsAuthenticated());
  EXPECT_EQ(again.Best("HighestCrown"), 7);

  manager->OpenLeaderboard(GameServiceGlobalID::HighestTrophy);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].Title(), "HighestTrophy");
  // The board lists the stored best of 40, not the 30 reported last.
  EXPECT_EQ(Alerts()[0].Description(), "HighestTrophy: 40\n");
}

TEST_F(GameServiceTest, TheBestTrophySeamReportsThroughTheFront) {
  SignIn();
  // The game data reports through this pointer, so it must be set before the win that raises the
  // trophies.
  engine.Service<GameDataServices>().leaderboard = manager;
  WinArena();
  // Checked first, since the equality below would also hold if both sides were zero.
  EXPECT_GT(services->Best("HighestTrophy"), 0);
  EXPECT_EQ(services->Best("HighestTrophy"), User().bestTrophy);
}

TEST_F(GameServiceTest, TheCloudHoldsNothingBeforeTheFirstSaveAndASecondDeviceSeesTheSavedProfile) {
  EXPECT_FALSE(manager->IsCloudData("key_user"));
  // The text is taken before the gold is changed further down, so the restore has a different
  // amount to bring back.
  const std::string json = Data::Game().SaveToCloudJson();
  manager->SaveToCloud("key_user", json, Answers());
  StepSeconds(0.5);
  EXPECT_THAT(answers, ElementsAre(true));
  EXPECT_TRUE(manager->IsCloudData("key_user"));

  // Another data folder pointing at the same cloud folder.
  DesktopCloudStore second(cloud->folder());
  EXPECT_EQ(second.GetText("key_user"), json);

  // The restore reads it back through the game data's cloud seam.
  engine.Service<GameDataServices>().cloud = manager;
  const int gold = User().gold;
  // Raising the local gold makes the restore visible: it must return to the saved amount and lose
  // the extra 1000.
  User().gold = gold + 1000;
  EXPECT_TRUE(Data::InitializeCloudLoad());
  EXPECT_EQ(User().gold, gold);
}

// The text is valid JSON but holds just one field, so it must be refused for not being a profile
// and not for failing to parse.
TEST_F(GameServiceTest, CloudTextThatIsNoProfileIsRefusedAndTheLocalProfileKept) {
  engine.Service<GameDataServices>().cloud = manager;
  DesktopCloudStore other(cloud->folder());
  other.SetText("key_user", R"({"gold": 999999})");
  // The text travels in two stages: the other device writes it to the shared folder, then the
  // manager synchronises to pick it up.
  other.Synchronize(nullptr);
  StepSeconds(0.5);
  manager->Synchronise(Answers());
  StepSeconds(0.5);
  // Without this check the refusal below could merely mean that the text never arrived.
  ASSERT_EQ(manager->GetStringCloud("key_user"), R"({"gold": 999999})");
  User().gold = 12;
  EXPECT_FALSE(Data::InitializeCloudLoad());
  EXPECT_EQ(User().gold, 12);
}

TEST_F(GameServiceTest, ADamagedCloudOrServicesFileIsSetAsideAndReadsAsEmpty) {
  // An ofstream does not create missing folders, so both must exist before the damaged files are
  // written.
  std::filesystem::create_directories(cloud->folder());
  std::filesystem::create_directories(folder.path() + "/services");
  // Two kinds of damage: this text breaks off in the middle, while the services file parses but
  // holds a string where a yes-or-no value belongs. Each stream is a temporary that closes at the
  // end of its statement, so the files are complete when they are read.
  std::ofstream(cloud->folder() + "/key_user.json") << "{\"key\": \"key_user\", \"text\": ";
  std::ofstream(StandInPath("game_services.json")) << R"({"signedIn": "yes"})";
  // New objects are made so that the files are read afresh; the fixture's own were created before
  // the damage.
  DesktopCloudStore second(cloud->folder());
  EXPECT_EQ(second.GetText("key_user"), "");
  EXPECT_TRUE(std::filesystem::exists(cloud->folder() + "/key_user.json.damaged"));
  DesktopGameServices again;
  EXPECT_FALSE(again.IsAuthenticated());
  EXPECT_TRUE(std::filesystem::exists(StandInPath("game_services.json.damaged")));
}

TEST_F(GameServiceTest, ACloudSynchronisationAlwaysAnswersOnce) {
  // The script covers two calls. The third finds it used up and succeeds.
  cloud->syncs = {DesktopCloudStore::Sync::Fail, DesktopCloudStore::Sync::NoAnswer};
  manager->InitializeCloud(Answers());
  StepSeconds(0.5);
  EXPECT_THAT(answers, ElementsAre(false));
  manager->InitializeCloud(Answers());
  // Silence lasts until one second before the limit; the next 1.5 s goes half a second past it and
  // brings the false.
  StepSeconds(GameServiceManager::kAnswerLimitSeconds - 1);
  EXPECT_THAT(answers, ElementsAre(false));
  StepSeconds(1.5);
  EXPECT_THAT(answers, ElementsAre(false, false));
  manager->InitializeCloud(Answers());
  // The wait runs beyond the limit on purpose: the limit must not add a false after the success.
  StepSeconds(GameServiceManager::kAnswerLimitSeconds + 1);
  EXPECT_THAT(answers, ElementsAre(false, false, true));
  // Keys become file names in the cloud folder, as in key_user.json, so one that climbs out of the
  // folder or begins with a dot is refused.
  EXPECT_FALSE(DesktopCloudStore::IsValidKey("../key_user"));
  EXPECT_FALSE(DesktopCloudStore::IsValidKey(".hidden"));
}

}  // namespace
}  // namespace qm::testing
