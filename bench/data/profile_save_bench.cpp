// The cost of saving a late-game profile, the step the autosave runs inside
// a frame every 5 s: serialising alone, and the whole save (serialise, wrap
// in the record format, write, flush, rename over the old file). The write
// without a flush is measured beside it to show what the flush costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/profile_json.h"
#include "data/profile_storage.h"
#include "data/user_data.h"
#include "engine/json/json.h"
#include "engine/record/char_array_record.h"

namespace qm {
namespace {

// T needs Key, level and isExist members. The result is a unique_ptr because the profile's lists
// own their entries through pointers, so callers move it in.
template <class T>
std::unique_ptr<T> Item(const std::string& key, int level) {
  auto item = std::make_unique<T>();
  item->Key = key;
  item->level = level;
  item->isExist = true;
  return item;
}

// Every list at the size a player has after months of play.
const UserData& LateGameProfile() {
  // Built by the lambda on the first call and shared by every later one, which is why callers get
  // it const. It is never deleted. The benchmarks call this ahead of their timed loops, so the
  // building cost stays out of the results.
  static UserData* user = [] {
    auto* u = new UserData();
    u->nickName = "Veteran of the Marches";
    u->level = 87;
    u->gainGold = 48'000'000'000;
    u->consumeGold = 47'500'000'000;
    // Keys run from Card_10001 to Card_10040, and the levels go through 1 to 20 twice.
    for (int i = 0; i < 40; ++i) {
      auto card = Item<CardData>("Card_" + std::to_string(10001 + i), 1 + i % 20);
      card->cardCount = i * 7;
      card->accuCardCount = i * 31;
      card->trophy = i * 3;
      card->useCount = i * 11;
      // Every third card wears a skin, from Skin_1001 (i = 0) to Skin_1040 (i = 39). All of these
      // are among the 60 skins added below, Skin_1001 to Skin_1060.
      card->skinKey = i % 3 == 0 ? "Skin_" + std::to_string(1001 + i) : "";
      u->cardDataList.push_back(std::move(card));
    }
    for (int i = 0; i < 20; ++i) u->artifactDataList.push_back(Item<ArtifactData>("Rune_Artifact" + std::to_string(i), 1 + i % 10));
    for (int i = 0; i < 60; ++i) u->skinDataList.push_back(Item<SkinData>("Skin_" + std::to_string(1001 + i), 1 + i % 5));
    for (int i = 0; i < 6; ++i) u->buffDataList.push_back(Item<BuffData>("Buff_" + std::to_string(101001 + i), 1 + i));
    for (int i = 0; i < 15; ++i) u->arenaList.push_back(std::make_unique<ArenaData>("Arena_" + std::to_string(i + 1)));
    for (int i = 0; i < 18; ++i) u->pvpList.push_back(std::make_unique<PvPData>("PvPTier_" + std::to_string(i + 1)));
    // Five decks of six different cards with no card shared: deck 0 holds Card_10001 to Card_10006
    // and deck 4 ends at Card_10030, so each key names a card in the list above.
    for (int d = 0; d < 5; ++d) {
      DeckData deck;
      for (int c = 0; c < 6; ++c) deck.keyList.push_back("Card_" + std::to_string(10001 + d * 6 + c));
      u->deckCardDataList.push_back(deck);
    }
    // Reads decks 0 and 1, so it has to come after the loop that fills the deck list.
    u->pvpDeckPool.keyList = u->deckCardDataList[0].keyList;
    u->pvpDeckPool.deck = u->deckCardDataList[1];
    for (int i = 0; i < 3; ++i) {
      RewardData chest;
      chest.rewardType = eRewardType::GoldBox;
      chest.amount = 1;
      chest.key = "RewardBox_4";
      u->questData.rewardDataList.push_back(chest);
      QuestTaskData task;
      task.Key = "QuestTask_" + std::to_string(i + 1);
      task.rewardDataList = {chest, chest};
      task.checkName = "Card_10001";
      u->questData.taskDataList.push_back(task);
    }
    for (int i = 0; i < 7; ++i) {
      AttendanceData day;
      day.Key = "Attendance_" + std::to_string(i + 1);
      u->attendanceDataList.push_back(day);
    }
    for (int i = 0; i < 93; ++i) {
      GuideData guide;
      guide.Key = "Guide_" + std::to_string(i + 1);
      guide.isRewarded = true;
      u->guideDataList.push_back(guide);
    }
    for (int i = 0; i < 12; ++i) {
      TutorialData tutorial;
      tutorial.Key = "Tutorial_" + std::to_string(1000000 + i * 10);
      tutorial.isComplete = true;
      u->tutorialDataList.push_back(tutorial);
    }
    u->contentsFirstOpenList = {101, 102, 103, 104, 105, 106, 107, 201, 202, 203, 204, 205};
    // The shop menus hold different entry types, so the entry type is taken from what each list's
    // smart pointers point to. The number is appended to the prefix as text: "Shop_20" with 6
    // gives Shop_201 to Shop_206, and "Shop_90" with 12 ends at Shop_9012.
    auto add = [](auto& menu, const std::string& prefix, int count) {
      using Entry = typename std::decay_t<decltype(menu.shopDataList)>::value_type::element_type;
      for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<Entry>();
        entry->Key = prefix + std::to_string(i + 1);
        menu.shopDataList.push_back(std::move(entry));
      }
    };
    add(u->shopMenuGemData, "Shop_20", 6);
    add(u->shopMenuDailyData, "Shop_40", 6);
    add(u->shopMenuPvPTicketData, "Shop_120", 3);
    add(u->shopMenuBattlePassData, "Shop_50", 1);
    add(u->shopMenuPvPBattlePassData, "Shop_60", 1);
    add(u->shopMenuNoAdsPackageData, "Shop_130", 1);
    add(u->shopMenuPeriodPackageData, "Shop_90", 12);
    add(u->shopMenuPersonalPackageData, "Shop_80", 20);
    add(u->shopMenuGrowthBoosterPackageData, "Shop_100", 4);
    add(u->shopMenuPigBankData, "Shop_140", 1);
    u->tavrendelData.OnInitialize();
    return u;
  }();
  return *user;
}

std::string ScratchFolder() {
  static std::string folder = [] {
    // mkdtemp needs the six trailing X characters and overwrites them in place, so after a
    // successful call the pattern itself is the new folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-profile-bench-XXXXXX").string();
    std::string made = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return made;
  }();
  return folder;
}

// Nearest-rank percentile without interpolation, sorting a copy because the input is const. With
// 300 values and p = 0.99, 0.99 * 299 + 0.5 = 296.51 is cut to index 296, the fourth largest. The
// list must not be empty, as size() - 1 is unsigned.
double Percentile(const std::vector<double>& values, double p) {
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
}

// Given to Apply, it adds the two tail figures to the library's own aggregates. Each function
// receives one value per repetition.
void AddStatistics(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("p99", [](const std::vector<double>& v) { return Percentile(v, 0.99); });
  b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

void BM_SerializeProfile(benchmark::State& state) {
  const UserData& user = LateGameProfile();
  size_t bytes = 0;
  for (auto _ : state) {
    // The string lives inside the loop body, so freeing it is timed along with the serialising.
    std::string text = WriteProfileJson(user);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["json_bytes"] = double(bytes);
}
BENCHMARK(BM_SerializeProfile)->Unit(benchmark::kMicrosecond);

// The whole save as the autosave step runs it; one save per repetition so the
// repetitions give its distribution.
void BM_SaveProfile(benchmark::State& state) {
  const UserData& user = LateGameProfile();
  // The function runs anew for each repetition, but this setup sits outside the loop and is not
  // timed.
  ProfileStorage storage(ScratchFolder(), "key_user");
  for (auto _ : state) {
    ProfileSaveResult saved = storage.Save(WriteProfileJson(user));
    if (!saved) state.SkipWithError(saved.error.c_str());
  }
}
// With more than one iteration, each repetition would report an average, and a single slow save
// would be hidden from p99 and max.
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(300)->ReportAggregatesOnly(true)->Apply(AddStatistics);

// The same steps without flushing the file to storage.
void BM_SaveProfileWithoutFlush(benchmark::State& state) {
  const UserData& user = LateGameProfile();
  const std::string path = ScratchFolder() + "/unflushed.bin";
  for (auto _ : state) {
    const std::string bytes = WriteCharArrayRecord(WriteProfileJson(user));
    std::FILE* file = std::fopen((path + ".new").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing passes the buffered bytes to the system without forcing them onto the disk. It has
    // to precede the rename, or the file could take its final name while still incomplete.
    std::fclose(file);
    std::filesystem::rename(path + ".new", path);
  }
}
BENCHMARK(BM_SaveProfileWithoutFlush)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(300)->ReportAggregatesOnly(true)->Apply(AddStatistics);

void BM_LoadProfile(benchmark::State& state) {
  ProfileStorage storage(ScratchFolder(), "key_user");
  // Saves a profile first, so the benchmark has one to load even when it is run alone through a
  // filter.
  storage.Save(WriteProfileJson(LateGameProfile()));
  for (auto _ : state) {
    ProfileLoadResult loaded = storage.Load();
    // A fresh object for each pass, so its construction and destruction count towards the load
    // time, together with reading the file and filling the fields.
    UserData user;
    ReadProfileJson(loaded.root, user);
    benchmark::DoNotOptimize(user.gold);
  }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
