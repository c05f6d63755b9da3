// The backend front on the desktop backend: readiness, the server clock and push topics.
#include "services/backend_manager.h"

#include "foundation/global_data.h"
#include "app/unbiased_time.h"
#include "service_fixture.h"
#include "services/desktop_backend.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

// Tests call BackendManager and set or count things on the desktop backend beneath it. Calls that
// reach the backend are answered in a later step, whereas those the manager settles itself call
// back before they return.
class BackendTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    manager = &BackendManager::Instance();
    // The cast is unchecked: it relies on the manager running over a DesktopBackend here.
    desktop = static_cast<DesktopBackend*>(&manager->backend());
  }
  BackendManager* manager = nullptr;
  DesktopBackend* desktop = nullptr;
};

TEST_F(BackendTest, InTestModeTheDeviceClockAnswersWithoutAskingTheBackend) {
  GlobalData::Data().IsTestMode = true;
  engine.device().clock.Advance(std::chrono::milliseconds(1234));
  std::vector<int64_t> times;
  std::vector<bool> connections;
  manager->REQTime([&](int64_t ms) { times.push_back(ms); });
  manager->REQConnection([&](bool c) { connections.push_back(c); });
  // No step lies between request and check, so both callbacks must already have run and the clock
  // reading must match exactly.
  EXPECT_THAT(times, ElementsAre(engine.device().clock.UnixMilliseconds()));
  EXPECT_THAT(connections, ElementsAre(true));
  EXPECT_EQ(desktop->transactions, 0);
  EXPECT_EQ(desktop->reads, 0);
  // None means that readiness is undecided: an answer from the device clock says nothing about the
  // backend.
  EXPECT_EQ(manager->Ready(), eResult::None);
}

// The early read answers false at once, yet readiness stays None and does not become Failure.
// Otherwise a read made too soon would mark a backend that is still starting as failed.
TEST_F(BackendTest, AReadBeforeTheBackendIsAvailableIsFalseAndLeavesReadinessOpen) {
  manager->Initialize();
  std::vector<bool> connections;
  manager->REQConnection([&](bool c) { connections.push_back(c); });
  EXPECT_THAT(connections, ElementsAre(false));
  EXPECT_EQ(manager->Ready(), eResult::None);
  engine.StepFrames(3);  // the check answers, then the backend's own read
  EXPECT_EQ(manager->available, eResult::Success);
  EXPECT_EQ(manager->Ready(), eResult::Success);
  EXPECT_TRUE(manager->isConnection);

  // A later read that finds no network turns readiness off again.
  engine.device().reachability = NetworkReachability::NotReachable;
  // With the backend available, this read really goes out, so its answer needs a step, unlike the
  // first one.
  manager->REQConnection([&](bool c) { connections.push_back(c); });
  engine.Step();
  EXPECT_THAT(connections, ElementsAre(false, false));
  EXPECT_EQ(manager->Ready(), eResult::Failure);
}

TEST_F(BackendTest, AnUnavailableBackendIsNeverReadyAndDropsEvents) {
  // Set before Initialize, because the check that begins there reads it.
  desktop->available = false;
  manager->Initialize();
  engine.Step();
  EXPECT_EQ(manager->available, eResult::Failure);
  std::vector<bool> connections;
  manager->REQConnection([&](bool c) { connections.push_back(c); });
  EXPECT_THAT(connections, ElementsAre(false));
  EXPECT_EQ(manager->Ready(), eResult::Failure);
  manager->SendEvent("play", {});
  EXPECT_TRUE(desktop->events.empty());
}

TEST_F(BackendTest, AFailedTimeIsZeroAndTheClockAsksAgainRatherThanStartAt1970) {
  manager->Initialize();
  engine.StepFrames(3);
  // One failure is scripted and reads after it succeed. Zero Unix milliseconds would be 1970, so
  // the failed read must leave the clock unanchored, and the second Anchor has to ask again. The
  // two transactions counted at the end are these two reads; the one made during start-up is not
  // among them.
  desktop->timeSucceeds = {false};
  std::vector<bool> anchored;
  UnbiasedTime& clock = UnbiasedTime::Instance();
  clock.Anchor(*manager, [&](bool ready) { anchored.push_back(ready); });
  engine.Step();
  EXPECT_THAT(anchored, ElementsAre(false));
  EXPECT_FALSE(clock.IsReady());
  clock.Anchor(*manager, [&](bool ready) { anchored.push_back(ready); });
  engine.Step();
  EXPECT_THAT(anchored, ElementsAre(false, true));
  // The tolerance leaves room for the time that passes between the answer and this check.
  EXPECT_NEAR(double(clock.time()), double(engine.device().clock.UnixMilliseconds()), 100);
  EXPECT_EQ(desktop->transactions, 2);
}

TEST_F(BackendTest, TopicsFollowTheNotificationOptionAndLast) {
  manager->ReflashNotificationEnable(true);
  EXPECT_EQ(desktop->topics(), (std::set<std::string>{"all", "aos"}));
  // This topic goes straight to the backend, past the manager, to show that turning the option off
  // clears every topic held and not just the two the manager added.
  desktop->SubscribeTopic("ios");
  {
    DesktopBackend again;  // the next run
    EXPECT_EQ(again.topics(), (std::set<std::string>{"all", "aos", "ios"}));
  }
  manager->ReflashNotificationEnable(false);
  EXPECT_TRUE(desktop->topics().empty());
  // A fresh backend reads what was stored, so the removal must have been written too.
  DesktopBackend again;
  EXPECT_TRUE(again.topics().empty());
}

}  // namespace
}  // namespace qm::testing
