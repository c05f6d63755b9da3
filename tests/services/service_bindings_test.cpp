// The seams the start-up binds, each reaching its front.
#include "services/service_bindings.h"

#include "foundation/global_data.h"
#include "data/data.h"
#include "service_fixture.h"
#include "services/backend_manager.h"
#include "services/desktop_game_services.h"
#include "services/game_service_manager.h"
#include "services/service_settings.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

// One GameServiceLink serves as both the cloud and the leaderboard. The seams hold its address, so
// it must outlive their use.
class BindingsTest : public ServiceTest {
 protected:
  void Bind() {
    GameDataServices& seams = engine.Service<GameDataServices>();
    seams.cloud = &link;
    seams.leaderboard = &link;
  }
  GameServiceLink link;
  ServicesPlatform platform;
};

TEST_F(BindingsTest, TheGameDataSeamsReachTheCloudAndTheLeaderboard) {
  Bind();
  // The half second that follows gives the sign-in engine time to finish before the arena win
  // posts a score.
  platform.LogIn(nullptr);
  StepSeconds(0.5);
  // The best trophies go out as the arena is won.
  WinArena();
  auto& services = static_cast<DesktopGameServices&>(GameServiceManager::Instance().services());
  EXPECT_EQ(services.Best("HighestTrophy"), User().bestTrophy);
  // The cloud restore finds the copy the cloud save stored.
  GameServiceManager::Instance().SaveToCloud("key_user", Data::Game().SaveToCloudJson(), nullptr);
  StepSeconds(0.5);
  const int gold = User().gold;
  // The five extra gold exist only in the running profile. If the load found no stored copy, or
  // did not apply it, they would still be there.
  User().gold += 5;
  EXPECT_TRUE(Data::InitializeCloudLoad());
  EXPECT_EQ(User().gold, gold);
}

// No engine step runs in this test, so both callbacks must fire inside their calls. The sign-in
// answers false, and the consent request still calls back once, which lets a start-up that waits
// on them go on.
TEST_F(BindingsTest, TheStartUpsSignInOnADeviceWithoutGameServicesGoesOnAtOnce) {
  GlobalData::SetIsServiceLogin(true);
  ServiceSettings::Get().gameServicesAvailable = false;
  std::vector<bool> answers;
  platform.LogIn([&](bool ok) { answers.push_back(ok); });
  EXPECT_THAT(answers, ElementsAre(false));
  EXPECT_FALSE(platform.IsConsentNotDetermined());
  int consent = 0;
  platform.RequestAuthorization([&] { ++consent; });
  EXPECT_EQ(consent, 1);
}

TEST_F(BindingsTest, TheBackendLinkIsTheBackendFront) {
  BackendLink backend;
  backend.Initialize();
  engine.StepFrames(3);
  EXPECT_EQ(backend.ReadyState(), eResult::Success);
  EXPECT_EQ(BackendManager::Instance().Ready(), eResult::Success);
}

}  // namespace
}  // namespace qm::testing
