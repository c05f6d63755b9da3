// Local notifications scheduled when the game loses focus, on the desktop scheduler.
#include "services/local_push_manager.h"

#include <fstream>

#include "data/data.h"
#include "engine/core/log.h"
#include "service_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Every test starts from a player with nothing to claim, so what gets scheduled is the fixed set
// plus whatever the test itself switches on.
class LocalPushTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    AddText("Localize_PushMessage_1", "Your castle misses you");
    AddText("Localize_PushMessage_7", "The gem mine is full");
    push = &LocalPushManager::Instance();
    push->Initialize();
    // The cast is unchecked: it relies on the manager running on the desktop scheduler here, whose
    // `scheduled()` list and `permissionAsked` flag the tests read.
    scheduler = static_cast<DesktopNotificationScheduler*>(&push->service());
    // Idle: the daily chests are taken and no free pack waits.
    for (RewardData& chest : User().questData.rewardDataList) chest.isRewarded = true;
  }
  // Moves a start stamp so that `remain` reads `target`.
  static void Aim(SerializeDateTime& start, const std::function<TimeSpan()>& remain, TimeSpan target) {
    // Remaining time moves one for one with the start stamp, so the gap between the wanted and the
    // present remainder is added to it. If a start of now leaves 5 h and the target is 2 h, the
    // stamp moves back 3 h. This works without knowing the full duration.
    start = SerializeDateTime(UtilTime::Now());
    start.Ticks += (target - remain()).Ticks;
    // A failing ASSERT returns from this helper only; the calling test carries on with a wrongly
    // aimed stamp.
    ASSERT_NEAR(remain().TotalSeconds(), target.TotalSeconds(), 0.01);
  }
  void Leave() {
    engine.world().BroadcastFocus(false);
  }
  // Flattens each entry to an (id, seconds) pair, in list order, so that the `Pair` matcher can
  // check both at once.
  std::vector<std::pair<std::string, double>> Scheduled() const {
    std::vector<std::pair<std::string, double>> list;
    for (const auto& s : scheduler->scheduled()) list.emplace_back(s.id, s.seconds);
    return list;
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const auto& s : scheduler->scheduled()) ids.push_back(s.id);
    return ids;
  }

  LocalPushManager* push = nullptr;
  DesktopNotificationScheduler* scheduler = nullptr;
};

TEST_F(LocalPushTest, LeavingIdleSchedulesTheFourFixedRemindersWithLocalisedTitles) {
  std::vector<std::string> printed;
  // The callback holds `printed` by reference, so it has to be removed before that vector goes out
  // of scope. The prefix test keeps unrelated log lines out of the count.
  const int listener = Log::AddCallback([&](std::string_view text, std::string_view, LogKind) {
    if (text.starts_with("Notification ")) printed.emplace_back(text);
  });
  Leave();
  Log::RemoveCallback(listener);
  // A headless run says what it scheduled.
  ASSERT_EQ(printed.size(), 4u);
  EXPECT_EQ(printed[0], "Notification noti_24hour \"Your castle misses you\" in 86400 s");
  EXPECT_THAT(Ids(), ElementsAre("noti_24hour", "noti_48hour", "noti_72hour", "noti_Season13h"));
  EXPECT_EQ(scheduler->scheduled()[0].title, "Your castle misses you");
  // 72 h × 3600 s = 259200 s.
  EXPECT_DOUBLE_EQ(scheduler->scheduled()[2].seconds, 259200);
  // The season reminder is due 13 hours before the season ends. The remaining time is read again
  // after the scheduling, hence the tolerance of a second.
  EXPECT_NEAR(scheduler->scheduled()[3].seconds, (User().GetSeasonRemainTime() - TimeSpan::FromHours(13)).TotalSeconds(), 1);
  EXPECT_TRUE(scheduler->permissionAsked);

  // Coming back cancels everything, the fixed ones too; the list lasts on disk.
  engine.world().BroadcastFocus(true);
  EXPECT_TRUE(scheduler->scheduled().empty());
  Leave();
  // A second scheduler stands for the next start of the game: it has no entries of its own and
  // must find the four on disk. It is four and not eight because the return of focus emptied the
  // list before the second `Leave`.
  DesktopNotificationScheduler nextRun;
  EXPECT_EQ(nextRun.scheduled().size(), 4u);
}

TEST_F(LocalPushTest, ASeasonEndingWithinThirteenHoursGetsNoSeasonReminder) {
  // Puts the clock 12 h before the season's end. The reminder would be due at 12 − 13 = −1 h,
  // already past, so only the three fixed delays remain.
  SetClock(Now() + User().GetSeasonRemainTime() - TimeSpan::FromHours(12));
  Leave();
  EXPECT_THAT(Ids(), ElementsAre("noti_24hour", "noti_48hour", "noti_72hour"));
}

TEST_F(LocalPushTest, WithNotificationsOffNothingIsScheduled) {
  Data::Option().isNotification = false;
  Leave();
  EXPECT_TRUE(scheduler->scheduled().empty());
}

TEST_F(LocalPushTest, OnlyTheSoonestPushableReminderIsScheduled) {
  UserData& user = User();
  // Two reminders compete: the artifact upgrade in 3 h and the full gem mine in 2 h. The mine
  // comes first and wins, and the artifact gets no entry.
  user.artifactUpgradeKey = user.artifactDataList.front()->Key;
  Aim(user.artifactUpgradeTime, [&] { return user.GetArtifactUpgradeRemainTime(); }, TimeSpan::FromHours(3));
  BuildingGemMineData& mine = *Data::Game().BuildingGemMineData();
  mine.isExist = true;
  Aim(mine.startGoodsMineTime, [&] { return mine.GetRemainTime(); }, TimeSpan::FromHours(2));
  Leave();
  // Four fixed reminders and one chosen one. The chosen one is last in the list, which is why the
  // checks below look at `back()`.
  ASSERT_EQ(Scheduled().size(), 5u);
  EXPECT_THAT(Scheduled().back(), Pair("noti_GemMine", ::testing::DoubleNear(7200, 0.01)));
  EXPECT_EQ(scheduler->scheduled().back().title, "The gem mine is full");
}

TEST_F(LocalPushTest, TheBuildingReminderIsTheSoonestUpgradeOfAtLeastAnHour) {
  GameData& game = Data::Game();
  BuildingData& castle = *game.BuildingCastleData();
  BuildingData& workshop = *game.User().tavrendelData.skinData;
  castle.isExist = workshop.isExist = true;
  struct Case {
    int castleMinutes, workshopMinutes;
    double reminderSeconds;  // 0: not worth a reminder
  };
  // An upgrade with under an hour left is passed over and does not block a longer one: 50 and 120
  // minutes give 120 × 60 = 7200 s. When both qualify the shorter wins, so 90 and 120 give 5400 s.
  // With 50 and 30 neither qualifies and the remaining time reads 0.
  for (const Case& c : {Case{50, 120, 7200}, Case{180, 120, 7200}, Case{90, 120, 5400}, Case{50, 30, 0}}) {
    SCOPED_TRACE(c.castleMinutes);
    Aim(castle.startLevelUpTime, [&] { return castle.GetLevelUpRemainTime(); }, TimeSpan::FromMinutes(c.castleMinutes));
    Aim(workshop.startLevelUpTime, [&] { return workshop.GetLevelUpRemainTime(); },
        TimeSpan::FromMinutes(c.workshopMinutes));
    LocalPushData_BuildingUpgrade building;
    EXPECT_NEAR(building.GetRemainTime().TotalSeconds(), c.reminderSeconds, 0.01);
    EXPECT_EQ(building.IsPush(), c.reminderSeconds > 0);
  }
  // A building not built is not asked.
  Aim(workshop.startLevelUpTime, [&] { return workshop.GetLevelUpRemainTime(); }, TimeSpan::FromHours(2));
  // The castle is still at 50 minutes from the last case, so the workshop's two hours are the only
  // candidate, and clearing `isExist` takes it away.
  workshop.isExist = false;
  EXPECT_FALSE(LocalPushData_BuildingUpgrade().IsPush());
}

TEST_F(LocalPushTest, TheDailyQuestReminderNeedsMoreThanSixHoursOfTheDayLeft) {
  // A single chest not yet taken is enough to make the quest reminder eligible; the hour then
  // decides.
  User().questData.rewardDataList.front().isRewarded = false;
  LocalPushData_QuestDaily quest;
  struct Case {
    int hour, minute;
    bool push;
  };
  // The limit is strict: 17:30 leaves 6.5 h and pushes, while 18:00 leaves exactly 6 h and does
  // not.
  for (const Case& c : {Case{17, 30, true}, Case{18, 0, false}, Case{18, 30, false}, Case{3, 0, true}}) {
    SetClock(At(2027, 1, 2, c.hour, c.minute));
    EXPECT_EQ(quest.IsPush(), c.push) << c.hour << ":" << c.minute;
  }
  for (RewardData& chest : User().questData.rewardDataList) chest.isRewarded = true;
  // 3:00 passed the time check above, so here the refusal can only come from the chests all being
  // taken.
  SetClock(At(2027, 1, 2, 3, 0));
  EXPECT_FALSE(quest.IsPush());
}

TEST_F(LocalPushTest, ADamagedListIsSetAsideAndStartsEmpty) {
  std::filesystem::create_directories(folder.path() + "/services");
  // The JSON is well formed but the id is a number instead of text. The stream is a temporary,
  // closed at the end of this statement, so the content is on disk before the scheduler below
  // reads it.
  std::ofstream(folder.path() + "/services/notifications.json") << R"({"notifications": [{"id": 3}]})";
  DesktopNotificationScheduler again;
  EXPECT_TRUE(again.scheduled().empty());
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/services/notifications.json.damaged"));
}

}  // namespace
}  // namespace qm::testing
