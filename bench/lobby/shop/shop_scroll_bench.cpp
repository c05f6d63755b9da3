// The shop tab's list on the game's own tables and content, every section
// listed (packages on offer, the skin workshop built).
// Goal: scrolling the whole list one viewport a frame costs at most 2 ms a
// frame for placing the cells that come into view, drawing them from the
// game data, refreshing every visible cell and laying the screen out.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "data/building_skin_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/runtime_feed.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_install.h"
#include "engine/ui/ui_system.h"
#include "foundation/game_clock.h"
#include "lobby/shop/shop_components.h"
#include "lobby/shop/ui_lobby_shop.h"
#include "lobby/tutorial/tutorial_components.h"
#include "ui/ui_components.h"
#include "ui/widgets/widget_components.h"

namespace qm {
namespace {

// Builds a world holding an engine, the loaded tables, a profile and a canvas, then measures a
// shop list inside it. The world's constructor does the setup that needs no list. The benchmark
// adds the scroll view by hand, enters the model, hands it to the view and moves the scroll
// position once per iteration. Game time comes from the engine's device clock through a server
// clock bound for the world's lifetime.
class DeviceClockServer : public IServerClock {
 public:
  uint64_t ServerTimeMilliseconds() const override { return uint64_t(Engine::Get().device().clock.UnixMilliseconds()); }
};

struct ShopWorld {
  ShopWorld() {
    folder = (std::filesystem::temp_directory_path() / "qm-shop-bench").string();
    std::filesystem::create_directories(folder);
    engine.device().persistentDataPath = folder;
    UtilTime::BindServerClock(&server);
    Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    RuntimeFeed::FeedTables();
    Data::Game().Initialize();
    Data::Game().OnStart();
    RuntimeFeed::LinkProfile();
    // Profile changes go in here, ahead of the benchmark's model.OnEnter, so they are in place
    // when the section list is read.
    Data::User().bestArena = 10;
    if (BuildingSkinData* workshop = Data::Game().BuildingSkinData()) workshop->isExist = true;
    ui = &InstallUi(engine);
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterWidgetComponents(registry);
    RegisterUIComponents(registry);
    RegisterTutorialComponents(registry);
    RegisterShopComponents(registry);
    canvas = &engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
    // Width and height both give 0.5 (540/1080 and 960/1920), so the screen has the same shape as
    // the reference layout.
    canvas->AddComponent<Canvas>().FitToScreen(540, 960, Vector2{1080, 1920});
  }
  ~ShopWorld() {
    // The binding is a raw pointer to a member, so it has to be cleared before the members are
    // destroyed.
    UtilTime::BindServerClock(nullptr);
    std::error_code ec;
    // The error_code overload reports a failed delete without throwing, since an exception leaving
    // a destructor would end the program.
    std::filesystem::remove_all(folder, ec);
  }
  RectTransform& Rect(const std::string& name, Transform& parent) {
    GameObject& obj = engine.world().CreateObject(name, &parent, std::make_unique<RectTransform>());
    // The unchecked cast holds because the object was created with a RectTransform as its
    // transform.
    return static_cast<RectTransform&>(obj.transform());
  }

  // Declared first, so it is destroyed last, after the clock; ui and canvas only point at things
  // set up through it.
  Engine engine;
  DeviceClockServer server;
  std::string folder;
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
};

void BM_ScrollShopListOneViewportPerFrame(benchmark::State& state) {
  ShopWorld w;
  RectTransform& view = w.Rect("ShopView", w.canvas->transform());
  view.SetPlacement({0, 0}, {1, 1}, {0, 40}, {0, -380});  // between the goods bar and the tab bar
  RectTransform& viewport = w.Rect("Viewport", view);
  viewport.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& content = w.Rect("Content", viewport);
  // Anchored along the viewport's top edge with the pivot at top centre, so added height extends
  // downward.
  content.SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0});
  content.SetPivot({0.5f, 1});
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&viewport);
  RecyclingList& list = view.gameObject().AddComponent<RecyclingList>();
  list.SetSpacing(10);
  list.SetMaxRecycledCells(14);  // as the lobby screen sets it: one waiting cell per section kind
  UILobbyShopView& shop = view.gameObject().AddComponent<UILobbyShopView>();
  shop.Scroll = Ref<RecyclingList>(&list);
  shop.UIShopMenuPakageFrame = "ui/shop/UIShopMenuFrame";
  // The first entry spells out std::pair so the list's type can be deduced; the rest convert to
  // it. Each field gets the folder plus its name, such as "ui/shop/UIShopGemFrame", before the
  // view is entered.
  for (auto [field, name] : {std::pair{&shop.UIShopArenaPackageFrame, "UIShopArenaPackageFrame"},
                             {&shop.UIShopPersonalPackageFrame, "UIShopPersonalPackageFrame"},
                             {&shop.UIShopNoAdsPackageFrame, "UIShopNoAdsPackageFrame"},
                             {&shop.UIShopPeriodPackageFrame, "UIShopPeriodPackageFrame"},
                             {&shop.UIShopDailyFrame, "UIShopDailyFrame"},
                             {&shop.UIShopCardBoxFrame, "UIShopCardBoxFrame"},
                             {&shop.UIShopGemFrame, "UIShopGemFrame"},
                             {&shop.UIShopGoldFrame, "UIShopGoldFrame"},
                             {&shop.UIShopScrollFrame, "UIShopScrollFrame"}})
    *field = std::string("ui/shop/") + name;
  UILobbyShopModel model;
  model.OnEnter();
  w.engine.Step();
  shop.OnEnter(model);
  w.ui->RebuildLayouts();
  const float screen = list.viewportSize();
  // After this call the timed loop runs zero iterations, though the counters below are still
  // written.
  if (list.activeCells().empty()) state.SkipWithError("no cells on screen");
  float position = 0;
  for (auto _ : state) {
    position += screen;
    // With a viewport of 1000 and a scroll size of 2500 the positions run 1000, 2000, 0, 1000. A
    // list shorter than one viewport stays at 0.
    if (position > list.scrollSize()) position = 0;
    list.SetScrollPosition(position);
    list.RefreshActiveCellViews();
    w.ui->RebuildLayouts();
    benchmark::ClobberMemory();
  }
  state.counters["sections"] = float(model.CellDataList.size());
  state.counters["cells_held"] = float(list.heldCellCount());
}
// Results print in microseconds, so the 2 ms goal reads as 2000.
BENCHMARK(BM_ScrollShopListOneViewportPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
