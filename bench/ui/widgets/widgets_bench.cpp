// The shared widgets on the game's own tables and a fresh profile.
// Goals: scrolling a 60-row season-pass list through its length, one screen
// a frame, costs at most 1 ms a frame for placing, entering and laying out
// the rows; entering and refreshing one unit card face costs at most 20 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "data/battle_pass_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/runtime_feed.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_install.h"
#include "engine/ui/ui_system.h"
#include "foundation/game_clock.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_battle_pass.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/widget_components.h"

namespace qm {
namespace {

// Answers with the device clock of the current engine, looked up on each call, so it may be asked
// only while an engine exists.
class DeviceClockServer : public IServerClock {
 public:
  uint64_t ServerTimeMilliseconds() const override { return uint64_t(Engine::Get().device().clock.UnixMilliseconds()); }
};

// An engine with the UI, the widget types, the tables and a new profile.
struct WidgetWorld {
  // The order matters: the data folder and the clock are set before the game data starts, the
  // tables are loaded and fed before the profile is built from them, and the widget types are
  // registered once InstallUi has run, as the registry is then fetched from the engine.
  WidgetWorld() {
    folder = (std::filesystem::temp_directory_path() / "qm-widgets-bench").string();
    std::filesystem::create_directories(folder);
    engine.device().persistentDataPath = folder;
    UtilTime::BindServerClock(&server);
    Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    RuntimeFeed::FeedTables();
    Data::Game().Initialize();
    Data::Game().OnStart();
    RuntimeFeed::LinkProfile();
    ui = &InstallUi(engine);
    RegisterWidgetComponents(engine.Service<ComponentRegistry>());
    canvas = &engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
    // The screen is half the reference size on both axes: 540 / 1080 = 960 / 1920 = 0.5.
    canvas->AddComponent<Canvas>().FitToScreen(540, 960, Vector2{1080, 1920});
  }
  // The clock is unbound first because server is a member and is gone once this body ends. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  ~WidgetWorld() {
    UtilTime::BindServerClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // The cast holds because the object is created with a RectTransform as its transform. The world
  // owns the object; callers get a reference.
  RectTransform& Rect(const std::string& name, Transform& parent) {
    GameObject& obj = engine.world().CreateObject(name, &parent, std::make_unique<RectTransform>());
    return static_cast<RectTransform&>(obj.transform());
  }

  Engine engine;
  DeviceClockServer server;
  std::string folder;
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
};

// Sixty rows of 170 units make 10,200 units of rows, several screens long, so scrolling keeps
// bringing new rows into view.
class PassRows : public RecyclingListDataSource {
 public:
  int GetNumberOfCells(RecyclingList&) override { return 60; }
  float GetCellViewSize(RecyclingList&, int) override { return 170; }
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int) override {
    auto* row = dynamic_cast<UIBattlePassRewardFrame*>(list.GetCellView("ui/widgets/UIBattlePassRewardFrame"));
    // The index wraps round the pass's own row count, so the list can be longer than the table:
    // with 25 entries, row 27 would show entry 2. The count must not be zero. When the list yields
    // no cell of this type, null goes back to it.
    if (row) row->OnEnter(&Data::BattlePass(), dataIndex % Data::BattlePass().GetBattlePassCount());
    return row;
  }
};

void BM_ScrollPassListOneScreenPerFrame(benchmark::State& state) {
  WidgetWorld w;
  // Progress is set before ReloadData, so the first rows already enter with it.
  Data::BattlePass().star = 120;
  Data::BattlePass().rewardFreeTier = 4;
  RectTransform& view = w.Rect("List", w.canvas->transform());
  view.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& viewport = w.Rect("Viewport", view);
  viewport.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& content = w.Rect("Content", viewport);
  // Anchored across the viewport's top edge with its pivot there too, so the content grows
  // downward as its height is set.
  content.SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0});
  content.SetPivot({0.5f, 1});
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&viewport);
  RecyclingList& list = view.gameObject().AddComponent<RecyclingList>();
  PassRows rows;
  list.SetDataSource(&rows);
  // A frame passes before the rows are loaded and a layout follows, so the viewport size and the
  // active rows read below come from a list that has been laid out.
  w.engine.Step();
  list.ReloadData(0);
  w.ui->RebuildLayouts();
  const float screen = list.viewportSize();
  // No return is needed here: after SkipWithError the range loop below runs no iterations.
  if (list.activeCells().empty()) state.SkipWithError("no rows on screen");
  float position = 0;
  for (auto _ : state) {
    position += screen;
    // Starts again from the top once a full step would pass the end. With a screen of 1,920 and a
    // scroll size of 8,280 the stops are 1,920, 3,840, 5,760, 7,680 and then 0, so the jump back
    // is timed as well.
    if (position > list.scrollSize()) position = 0;
    list.SetScrollPosition(position);
    // The loop never steps the engine, so layout has to be asked for here, and other per-frame
    // work stays out of the figure.
    w.ui->RebuildLayouts();
    benchmark::ClobberMemory();
  }
  state.counters["rows_per_screen"] = float(list.activeCells().size());
  state.counters["cells_held"] = float(list.heldCellCount());
}
BENCHMARK(BM_ScrollPassListOneScreenPerFrame)->Unit(benchmark::kMicrosecond);

void BM_EnterAndRefreshOneCard(benchmark::State& state) {
  WidgetWorld w;
  GameObject* object = w.engine.FindService<Resources>()->Instantiate("ui/widgets/UICard", &w.canvas->transform());
  UICard& card = *object->GetComponent<UICard>();
  // Both dereferences rely on the prefab having a UICard and on the tables having this card. The
  // record is filled once, so each pass enters the card in the same state.
  CardData& record = *Data::Game().GetCardData("Card_10006");
  record.isExist = true;
  record.cardCount = 3;
  for (auto _ : state) {
    // Entering again rebinds the same face without a new instance. No layout is run, so its cost
    // is not in this figure.
    card.OnEnter(&record);
    card.OnRefresh();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EnterAndRefreshOneCard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
