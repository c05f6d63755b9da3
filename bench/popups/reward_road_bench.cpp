// The arena reward road on a long ladder.
// Goal: a road of 50 arenas with 12 rewards each (650 rows), every reward
// reached and taken so the focus scans run the whole road, scrolled one
// screen a frame (rows placed as they come into view, the focus found again
// for each placed row, every visible row refreshed and the screen laid out)
// costs at most 1 ms a frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "data/arena_data.h"
#include "data/runtime_feed.h"
#include "data/user_data.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/ui_system.h"
#include "foundation/event_name.h"
#include "popup_bench_world.h"
#include "popups/progress/progression_popups.h"
#include "popups/progress/ui_battle_list_popup.h"

namespace qm {
namespace {

constexpr int kArenas = 50;
constexpr int kRewards = 12;

void RegisterRoads(ComponentRegistry& components, UIPopupRegistry& popups) {
  bench::RegisterPopupPoolComponents(components);
  RegisterProgressionPopups(popups);
}

// The shipped tables with the arenas and their rewards replaced by a long ladder.
std::string LongLadder() {
  std::ifstream in(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string asset = text.str();
  const std::regex arena(R"rx("Arena_6": (\{[^}]*\}))rx");
  std::smatch last;
  if (!std::regex_search(asset, last, arena)) return {};
  const std::string arenaRow = last[1];
  asset = std::regex_replace(asset, std::regex(R"rx(\n\s*"ArenaReward_\d+": \{[^}]*\},?)rx"), "");
  asset = std::regex_replace(asset, std::regex(R"rx(\n\s*"Arena_\d+": \{[^}]*\},?)rx"), "");
  std::ostringstream rows;
  for (int a = 1; a <= kArenas; ++a) {
    std::string row = std::regex_replace(arenaRow, std::regex(R"("arena_num": \d+)"), "\"arena_num\": " + std::to_string(a));
    row = std::regex_replace(row, std::regex(R"("open_trophy": \d+)"), "\"open_trophy\": " + std::to_string((a - 1) * 400));
    rows << "\n  \"Arena_" << a << "\": " << row << ",";
    for (int j = 1; j <= kRewards; ++j)
      rows << "\n  \"ArenaReward_" << 20000 + (a - 1) * kRewards + j << "\": {\"_tblSchema\": \"ArenaReward\", \"num\": "
           << (a - 1) * kRewards + j << ", \"arena_num\": " << a << ", \"trophy\": " << (a - 1) * 400 + j * 30
           << ", \"amount\": 100, \"gift_key\": \"Gift_Gold\"},";
  }
  const size_t open = asset.find('{');
  asset.insert(open + 1, rows.str());
  return asset;
}

void BM_ScrollArenaRoadOneScreenPerFrame(benchmark::State& state) {
  bench::PopupBenchWorld world("qm_reward_road_bench", RegisterRoads);
  if (!world.lobby) return state.SkipWithError("the tables did not load");
  const std::string asset = LongLadder();
  if (asset.empty() || !Data::Tables().LoadText(asset, "long ladder").ok) return state.SkipWithError("the long ladder did not load");
  RuntimeFeed::FeedTables();
  Data::Game().Initialize();
  Data::Game().OnStart();
  RuntimeFeed::LinkProfile();
  UserData& user = Data::User();
  if (user.arenaList.size() != size_t(kArenas)) return state.SkipWithError("the profile does not hold the long ladder");
  user.trophy = kArenas * 400;
  for (auto& arena : user.arenaList) arena->rewardNum = kRewards * kArenas + 1;
  UIStateManager::Send(EventName::OpenArenaListPopup);
  for (int i = 0; i < 30; ++i) world.engine.Step();
  auto* popup = dynamic_cast<UIArenaListPopupState*>(bench::Top(*world.lobby));
  RecyclingList* list = popup && popup->View() ? popup->View()->Scroll.get() : nullptr;
  if (!list || list->activeCells().empty()) return state.SkipWithError("the road did not open with rows on screen");
  UiSystem& ui = world.engine.Service<UiSystem>();
  const float screen = list->viewportSize();
  float position = 0;
  for (auto _ : state) {
    position += screen;
    if (position > list->scrollSize()) position = 0;
    list->SetScrollPosition(position);
    list->RefreshActiveCellViews();
    ui.RebuildLayouts();
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = float(list->numberOfCells());
  state.counters["cells_held"] = float(list->heldCellCount());
}
BENCHMARK(BM_ScrollArenaRoadOneScreenPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
