// The card tab's list on the game's own tables and content, with 60 cards
// below the deck (the shipped cards repeated), every one owned.
// Goals: the rows rebuilt from the collection and the list reloaded with
// them costs at most 0.3 ms; scrolling the list one screen a frame costs at
// most 1 ms a frame for placing the rows that come into view, drawing their
// cards, refreshing every visible row and laying the screen out.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/card_data.h"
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
#include "lobby/cards/card_components.h"
#include "lobby/cards/ui_lobby_card.h"
#include "ui/ui_components.h"
#include "ui/widgets/widget_components.h"

namespace qm {
namespace {

constexpr int kCards = 60;

class DeviceClockServer : public IServerClock {
 public:
  uint64_t ServerTimeMilliseconds() const override { return uint64_t(Engine::Get().device().clock.UnixMilliseconds()); }
};

struct CardWorld {
  CardWorld() {
    folder = (std::filesystem::temp_directory_path() / "qm-card-bench").string();
    std::filesystem::create_directories(folder);
    engine.device().persistentDataPath = folder;
    UtilTime::BindServerClock(&server);
    Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    RuntimeFeed::FeedTables();
    Data::Game().Initialize();
    Data::Game().OnStart();
    RuntimeFeed::LinkProfile();
    // The collection grows by repeating the shipped cards outside the deck
    // until 60 cards wait below the deck.
    UserData& user = Data::User();
    Data::Game().ReflashCardData();
    std::vector<std::string> spare;
    for (CardData* card : Data::Game().CurrentInvenCardList) spare.push_back(card->Key);
    for (size_t i = Data::Game().CurrentInvenCardList.size(); i < kCards; ++i) {
      auto card = std::make_unique<CardData>(spare[i % spare.size()]);
      card->Bind(Data::Game());
      user.cardDataList.push_back(std::move(card));
    }
    for (auto& card : user.cardDataList) card->isExist = true;
    Data::Game().ReflashCardData();
    ui = &InstallUi(engine);
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterWidgetComponents(registry);
    RegisterUIComponents(registry);
    RegisterCardComponents(registry);
    canvas = &engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
    canvas->AddComponent<Canvas>().FitToScreen(540, 960, Vector2{1080, 1920});
    RectTransform& view = Rect("CardView", canvas->transform());
    view.SetPlacement({0, 0}, {1, 1}, {0, 115}, {0, -75});  // between the goods bar and the tab bar
    RectTransform& viewport = Rect("Viewport", view);
    viewport.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform& content = Rect("Content", viewport);
    content.SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0});
    content.SetPivot({0.5f, 1});
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetViewport(&viewport);
    list = &view.gameObject().AddComponent<RecyclingList>();
    list->SetMaxRecycledCells(8);  // as the lobby screen sets it
    cards = &view.gameObject().AddComponent<UILobbyCardView>();
    cards->Scroll = Ref<RecyclingList>(list);
    cards->DeckFrame = "ui/cards/UICardDeckFrame";
    cards->ChangeFrame = "ui/cards/UICardChangeFrame";
    cards->MiddleFrame = "ui/cards/UICardMiddleFrame";
    cards->InvenFrame = "ui/cards/UICardInvenFrame";
    cards->LineFrame = "ui/cards/UICardLineFrame";
    model.OnEnter();
    engine.Step();
    cards->OnEnter(model);
    cards->OnDefualtMode();  // as the tab does on entry: the list is loaded from the top
    ui->RebuildLayouts();
  }
  ~CardWorld() {
    UtilTime::BindServerClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  RectTransform& Rect(const std::string& name, Transform& parent) {
    GameObject& obj = engine.world().CreateObject(name, &parent, std::make_unique<RectTransform>());
    return static_cast<RectTransform&>(obj.transform());
  }

  Engine engine;
  DeviceClockServer server;
  std::string folder;
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
  RecyclingList* list = nullptr;
  UILobbyCardView* cards = nullptr;
  UILobbyCardModel model;
};

void BM_CardRowsRebuiltAndReloaded60Cards(benchmark::State& state) {
  CardWorld w;
  if (w.list->activeCells().empty()) state.SkipWithError("no rows on screen");
  for (auto _ : state) {
    w.model.ReflashCellData();
    w.list->ReloadData(0);
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = float(w.model.CellDataList.size());
  state.counters["inventory_cards"] = float(w.model.CardDataList.size());
}
BENCHMARK(BM_CardRowsRebuiltAndReloaded60Cards)->Unit(benchmark::kMicrosecond);

void BM_ScrollCardListOneScreenPerFrame(benchmark::State& state) {
  CardWorld w;
  const float screen = w.list->viewportSize();
  if (w.list->activeCells().empty()) state.SkipWithError("no rows on screen");
  float position = 0;
  for (auto _ : state) {
    position += screen;
    if (position > w.list->scrollSize()) position = 0;
    w.list->SetScrollPosition(position);
    w.list->RefreshActiveCellViews();
    w.ui->RebuildLayouts();
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = float(w.model.CellDataList.size());
  state.counters["cells_held"] = float(w.list->heldCellCount());
}
BENCHMARK(BM_ScrollCardListOneScreenPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
