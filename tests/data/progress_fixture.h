// The fixture of the progression rules (rewards, battle results, tutorials,
// guide quests, daily quests, attendance, passes, shop, restored purchases,
// notice marks): a small complete table asset, recorders of everything the
// live state reports, a battle record stand-in and helpers that move the
// game clock and run the daily reset.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/quest_checker.h"
#include "foundation/game_clock.h"
#include "foundation/global_data.h"
#include "game_data_fixture.h"

namespace qm::testing {

// Cards: Normal Card_101..103 (103 from arena 2), Rare Card_201..202, Unique
// Card_301..302, Legend Card_401 (weight 1) and Card_402 (weight 3), a side
// card; runes of every grade; three arenas (open trophies 0, 100, 300) with
// road rewards; three PvP tiers; gifts, the 21 reward boxes, every shop
// section, quest tasks, level quests, seven attendance days, both passes
// (20 tiers each), a guide chain of three steps and the tutorial chapters.
// The season is 28 days long and the first one started on 2026-12-01.
// Shop rows may be left out by key.
TableAsset ProgressTables(const std::set<std::string>& leaveOutShopRows = {});

struct RecordedReward {
  eRewardType type;
  std::string key;
  float amount;
  bool operator==(const RecordedReward&) const = default;
};

class ProgressRecorder : public IGameDataAnalytics, public IGameDataLeaderboard, public IGameDataNoticeRenewal {
 public:
  void SendEvent(const AnalyticsEvent& event) override { events.push_back(event); }
  void SendEventReward(const RewardData& reward) override {
    rewards.push_back({reward.rewardType, reward.key, reward.amount});
  }
  void ReportLeaderboard(std::string_view id, int64_t score) override {
    leaderboards.emplace_back(std::string(id), score);
  }
  void OnRenewalNotice(eNoticeIconType type) override { renewals.push_back(type); }

  // The numbers of the events of one key, in order.
  std::vector<int> Numbers(std::string_view key) const {
    std::vector<int> numbers;
    for (const AnalyticsEvent& event : events)
      if (event.key == key) numbers.push_back(event.number);
    return numbers;
  }

  std::vector<AnalyticsEvent> events;
  std::vector<RecordedReward> rewards;
  std::vector<std::pair<std::string, int64_t>> leaderboards;
  std::vector<eNoticeIconType> renewals;
};

// The battle record with the player's castle health fraction set by the test.
class FixedDungeon : public DungeonData {
 public:
  explicit FixedDungeon(float health) : health_(health) {}
  float GetCastleHPProgress(eTeamType team) const override { return team == eTeamType::Mine ? health_ : 1.f; }

 private:
  float health_;
};

class ProgressTest : public GameDataTest {
 protected:
  ProgressTest() {
    services.analytics = &recorder;
    services.leaderboard = &recorder;
    services.notice = &recorder;
    engine.Service<GameDataServices>() = services;
    GlobalData::Data().IsShowTutorial = true;
    GlobalData::Data().IsContentLock = true;
    GlobalData::Data().IsTestMode = false;
    engine.random().SetSeed(20270101);
  }

  void SetUp() override { LoadTables(ProgressTables()); }
  // Tables with rows added by a test (a row key already present keeps the first row).
  void LoadWith(const std::function<void(TableAsset&)>& extend, const std::set<std::string>& leaveOut = {}) {
    TableAsset asset = ProgressTables(leaveOut);
    extend(asset);
    LoadTables(asset);
  }

  // A first start of the running game: first run, rebuild, migration.
  GameData& Start() {
    GameData& game = Data::Game();
    game.Initialize();
    game.OnStart();
    game.OnVersionCheck();
    return game;
  }
  UserData& User() { return Data::User(); }

  // The game clock is the device clock (UTC) plus the profile's offset, 0 here.
  void SetClock(DateTime moment) {
    engine.device().clock.Set(std::chrono::system_clock::time_point(
        std::chrono::milliseconds((moment.Ticks - kUnixEpochTicks) / kTicksPerMillisecond)));
  }
  DateTime Now() const { return UtilTime::Now(); }
  static DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::FromCivil(year, month, day, hour, minute, second);
  }

  // The profile's part of a daily reset, as the reset timer runs it.
  void DailyReset() {
    GameData& game = Data::Game();
    UserData& user = game.User();
    user.NewDay(1);
    user.passDay += 1;
    user.clearRewardCount = 0;
    user.pvpClearRewardCount = 0;
    user.questData.taskClearRewardCount = 0;
    user.questData.taskCompleteAdsCount = 0;
    user.questData.taskCompleteGemCount = 0;
    game.OnNewDayAttendance();
  }
  // Midnight of the next day, then the daily reset.
  void NextDay() {
    const DateTime now = Now();
    SetClock(now.Date() + TimeSpan(kTicksPerDay));
    DailyReset();
  }

  // A won or lost arena battle with the player's castle at `health`.
  void WinArena(float health = 1.f) {
    GameData& game = Data::Game();
    game.OnEnter_Arena();
    game.dungeonData = std::make_unique<FixedDungeon>(health);
    game.Clear_Arena();
  }
  void LoseArena() {
    GameData& game = Data::Game();
    game.OnEnter_Arena();
    game.dungeonData = std::make_unique<FixedDungeon>(0.f);
    game.Failed_Arena();
  }
  void WinPvP(float health = 1.f) {
    GameData& game = Data::Game();
    game.OnEnter_PvP();
    game.dungeonData = std::make_unique<FixedDungeon>(health);
    game.OnClear_PvP();
  }

  ProgressRecorder recorder;
};

}  // namespace qm::testing
