// A running engine with a small table asset, a game clock on the device
// clock, a scratch persistent-data folder and a recorder of analytics events,
// shared by the tests of the live state and the saved profile.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/game_data.h"
#include "data/game_data_services.h"
#include "engine/core/engine.h"
#include "foundation/game_clock.h"
#include "table_fixture.h"
#include "tests/engine/core/painted_cache.h"

namespace qm {
// Readable failures for time values.
inline void PrintTo(const TimeSpan& span, std::ostream* os) { *os << span.TotalSeconds() << " s"; }
inline void PrintTo(const DateTime& moment, std::ostream* os) { *os << moment.ToString(); }
}  // namespace qm

namespace qm::testing {

// The server clock reads the device clock, which tests move by hand.
class DeviceClockServer : public IServerClock {
 public:
  uint64_t ServerTimeMilliseconds() const override { return uint64_t(Engine::Get().device().clock.UnixMilliseconds()); }
};

class AnalyticsRecorder : public IGameDataAnalytics {
 public:
  void SendEvent(const AnalyticsEvent& event) override { events.push_back(event); }
  std::vector<AnalyticsEvent> events;
};

class FakeCloud : public IGameDataCloud {
 public:
  std::string GetStringCloud(std::string_view) override { return text; }
  std::string text;
};

// A folder removed with everything in it when the test ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-profile-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  // The names of the files in it, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// The tables most profile tests need: cards of three grades and a side
// card, card, rune and skin levels, artifacts, skins, buffs, the five
// buildings with levels, three arenas, two PvP tiers, tutorials, passes and
// the tuning constants the profile reads.
TableAsset ProfileTables();

class GameDataTest : public ::testing::Test {
 protected:
  GameDataTest() {
    engine.device().persistentDataPath = folder.path();
    engine.device().clock.Set(std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)));  // 2027-01-01
    UtilTime::BindServerClock(&server);
    services.analytics = &analytics;
    services.cloud = &cloud;
    engine.Service<GameDataServices>() = services;
  }
  ~GameDataTest() override { UtilTime::BindServerClock(nullptr); }

  void LoadTables(const TableAsset& asset) {
    TableLoadResult result = Data::Tables().LoadText(asset.Text(), "fixture");
    ASSERT_TRUE(result.ok) << result.message;
  }
  void SetUp() override { LoadTables(ProfileTables()); }

  // A new profile through the first run and the rebuild, as a first start has it.
  void StartNewProfile(GameData& game) {
    game.Initialize();
    game.OnStart();
  }
  void Advance(std::chrono::nanoseconds span) { engine.device().clock.Advance(span); }
  std::string ProfilePath() const { return folder.path() + "/key_user.bin"; }

  ScratchFolder folder;
  Engine engine{test::WithPaintedCache()};
  DeviceClockServer server;
  AnalyticsRecorder analytics;
  FakeCloud cloud;
  GameDataServices services;
};

}  // namespace qm::testing
