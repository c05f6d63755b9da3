// Rewarded videos on the desktop ad network, scripted, on the stepped clock.
#include "services/ads_manager.h"

#include "app/localize_manager.h"

#include "app/sound_manager.h"
#include "data/data.h"
#include "engine/audio/audio_system.h"
#include "engine/video/video_player.h"
#include "service_fixture.h"
#include "services/desktop_ad_network.h"
#include "services/service_settings.h"

namespace qm::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Runs AdsManager over a scripted DesktopAdNetwork. A test sets how the network behaves, asks for
// a video through Request and steps the clock; the outcome arrives in `results` by way of
// Collect(), while toasts, logged names and the music's mute state show the side effects.
class AdsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    engine.AddService(std::make_unique<AudioSystem>());
    sound = &SoundManager::Instance();
    sound->Initialize();
  }
  // The ads start; the first ad is ready `readySeconds` after the start.
  void StartAds(double readySeconds = 0.1) {
    // The manager takes ownership, so `network` is a plain view of an object it does not own and
    // is valid only while the manager keeps that network. The ready time is set before the
    // hand-over because loading begins with the start.
    auto owned = std::make_unique<DesktopAdNetwork>();
    network = owned.get();
    network->nextReadySeconds = readySeconds;
    AdsManager::Instance().Initialize(std::move(owned));
    engine.Step();  // the network answers its start
  }
  // The log key given here turns up among the logged names in lower case and without its prefix,
  // as watch_ad_rv_freecardpack.
  void Request(ResultCallback callback) {
    AdsManager::Instance().ShowRewardVideoAds(std::move(callback), LogData::Create("LogEvent_Watch_AD_RV_FreeCardPack"));
  }

  SoundManager* sound = nullptr;
  DesktopAdNetwork* network = nullptr;
};

// Checks come one second apart. The ad is ready at 2.5 s, so the checks at 1 s and 2 s find
// nothing and the one at 3 s shows it; at 2.9 s no show may have been requested yet.
TEST_F(AdsTest, AnAdReadyAfterThreeSecondsIsShownAtTheThirdCheckWithoutAToast) {
  StartAds(2.5);
  // A default entry scripts a video watched to its end with its reward.
  network->shows.push_back({});
  Request(Collect());
  StepSeconds(2.9);
  EXPECT_EQ(network->showRequests, 0);
  StepSeconds(0.2);  // the third check finds the ad
  StepSeconds(1);
  EXPECT_EQ(network->showRequests, 1);
  EXPECT_THAT(results, ElementsAre(eResult::Success));
  EXPECT_TRUE(Toasts().empty());
  EXPECT_THAT(Names(), Contains("try_ad_rv"));
  EXPECT_THAT(Names(), Not(Contains("fail_ad_rv")));
  EXPECT_THAT(Names(), Contains("watch_ad_rv_freecardpack"));
}

// With the ad 30 s away, all five checks miss. The fifth falls at 5 s, so there is no answer at
// 4.9 s and a failure by 5.1 s.
TEST_F(AdsTest, NoAdWithinFiveChecksFailsWithTheToast) {
  StartAds(30);
  Request(Collect());
  StepSeconds(4.9);
  EXPECT_TRUE(results.empty());
  StepSeconds(0.2);
  EXPECT_THAT(results, ElementsAre(eResult::Failure));
  EXPECT_THAT(Toasts(), ElementsAre(LocalizeManager::Localize("Localize_Toast_20")));
  EXPECT_THAT(Names(), Contains("fail_ad_rv"));
  EXPECT_FALSE(AdsManager::Instance().IsPending());
}

TEST_F(AdsTest, TheRewardCountsUpToTwoAndAHalfSecondsAfterTheVideoHidesAndSoundComesBack) {
  struct Case {
    ScriptedAdShow show;
    eResult result;
  };
  // The last number is the reward's delay after the video hides: 2.0 s is inside the 2.5 s limit
  // and counts, 2.6 s is outside and fails. The last case has no late reward to save it, so
  // closing early is a failure.
  const Case cases[] = {
      {{ScriptedAdShow::Ending::Watched, 0.3, -1}, eResult::Success},
      {{ScriptedAdShow::Ending::Watched, 0.3, 2.0}, eResult::Success},
      {{ScriptedAdShow::Ending::Watched, 0.3, 2.6}, eResult::Failure},
      {{ScriptedAdShow::Ending::ClosedEarly, 0.3, -1}, eResult::Failure},
  };
  StartAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show.rewardAfterHidden);
    results.clear();
    StepSeconds(0.5);  // the next ad loads
    ASSERT_TRUE(AdsManager::Instance().IsRewardedAdReady());
    network->shows.push_back(c.show);
    Request(Collect());
    // The music is muted within the request itself, before any step.
    EXPECT_TRUE(sound->IsBGMMute());
    // Four seconds outlast the 2.5 s limit, so a reward that comes too late has been decided by
    // then.
    StepSeconds(4);
    EXPECT_THAT(results, ElementsAre(c.result));
    EXPECT_FALSE(sound->IsBGMMute());
    EXPECT_TRUE(Toasts().empty());
  }
}

TEST_F(AdsTest, AFailedLoadIsTriedAgainEveryThreeSeconds) {
  // StartAds is not used because the failures must be scripted before the manager starts and asks
  // for its first load.
  auto owned = std::make_unique<DesktopAdNetwork>();
  network = owned.get();
  // Two loads fail and the third succeeds. The counts are read at 0.5, 3.5 and 6.5 s, one more
  // load each time; once an ad is ready, six further seconds must bring no new load.
  network->failLoads = 2;
  AdsManager::Instance().Initialize(std::move(owned));
  StepSeconds(0.5);
  EXPECT_EQ(network->loadRequests, 1);
  StepSeconds(3);
  EXPECT_EQ(network->loadRequests, 2);
  EXPECT_FALSE(AdsManager::Instance().IsRewardedAdReady());
  StepSeconds(3);
  EXPECT_EQ(network->loadRequests, 3);
  StepSeconds(0.5);
  EXPECT_TRUE(AdsManager::Instance().IsRewardedAdReady());
  StepSeconds(6);
  EXPECT_EQ(network->loadRequests, 3);
}

TEST_F(AdsTest, ASecondRequestReplacesTheFirstWhichHearsFailure) {
  StartAds(2);
  network->shows.push_back({});
  std::vector<eResult> first;
  Request([&](eResult r) { first.push_back(r); });
  StepSeconds(0.5);
  Request(Collect());
  EXPECT_THAT(first, ElementsAre(eResult::Failure));
  StepSeconds(4);
  EXPECT_THAT(first, ElementsAre(eResult::Failure));
  EXPECT_THAT(results, ElementsAre(eResult::Success));
}

TEST_F(AdsTest, TheNoAdsPackageGivesSuccessAtOnceWithOnlyItsWatchEvent) {
  StartAds();
  Data::Game().ShopMenuNoAdsPackageData().Find("Shop_NoAds_1")->OnPurchase();
  // The purchase may log events of its own; clearing them lets the exact match below prove that
  // the request logs one event and no try_ad_rv.
  backend.events.clear();
  Request(Collect());
  EXPECT_THAT(results, ElementsAre(eResult::Success));
  EXPECT_THAT(Names(), ElementsAre("watch_ad_rv_noads"));
  StepSeconds(1);
  EXPECT_EQ(network->showRequests, 0);
  EXPECT_FALSE(sound->IsBGMMute());
}

// StartAds is left out on purpose. Without the setting the failure comes at once; with it the
// success takes about a second, so right after the second request only the first answer is there.
TEST_F(AdsTest, WithoutTheAdsStartedAVideoFailsUnlessTheSettingCountsItWatched) {
  Request(Collect());
  EXPECT_THAT(results, ElementsAre(eResult::Failure));
  ServiceSettings::Get().adsWatchedWithoutAdapter = true;
  Request(Collect());
  EXPECT_THAT(results, ElementsAre(eResult::Failure));
  StepSeconds(1.1);
  EXPECT_THAT(results, ElementsAre(eResult::Failure, eResult::Success));
}

// No show is scripted, so the network opens its real overlay and plays a video. The 16 s step
// outlasts the 15 s length, while the second video is closed after about 3 s, well before its end.
TEST_F(AdsTest, TheDesktopVideoPlaysToTheEndForTheRewardAndClosingEarlyIsASkip) {
  StartAds();
  StepSeconds(0.5);
  Request(Collect());
  StepSeconds(0.2);
  RewardedVideoOverlay* overlay = network->overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(overlay->player(), nullptr);
  EXPECT_DOUBLE_EQ(overlay->player()->length(), 15.0);
  StepSeconds(16);
  EXPECT_EQ(network->overlay(), nullptr);
  EXPECT_THAT(results, ElementsAre(eResult::Success));

  StepSeconds(0.5);
  Request(Collect());
  StepSeconds(3);
  ASSERT_NE(network->overlay(), nullptr);
  // A reward could still count for 2.5 s after the video hides, so the failure is read only after
  // 3 s.
  network->overlay()->Close();
  StepSeconds(3);
  EXPECT_THAT(results, ElementsAre(eResult::Success, eResult::Failure));
  EXPECT_FALSE(sound->IsBGMMute());
}

}  // namespace
}  // namespace qm::testing
