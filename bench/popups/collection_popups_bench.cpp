// The collection popups on the game's own tables and content.
// Goals: the card information popup opened over the lobby, refreshed and
// closed, its state, model and view taken from the warm pool (the closing
// clip plays out between cycles, untimed), costs at most 0.5 ms a cycle; the artifact workshop's list of 60 rows of artifacts
// scrolled one screen a frame (rows placed as they come into view, their
// cards drawn, every visible row refreshed and the screen laid out) costs at
// most 1 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/artifact_data.h"
#include "data/card_data.h"
#include "data/user_data.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "popup_bench_world.h"
#include "popups/progress/progress_popups.h"
#include "popups/progress/ui_artifact_list_cells.h"
#include "popups/progress/ui_card_info_popup.h"

namespace qm {
namespace {

constexpr int kArtifactRows = 60;
constexpr float kRowHeight = 330;

void RegisterCollection(ComponentRegistry& components, UIPopupRegistry& popups) {
  bench::RegisterPopupPoolComponents(components);
  RegisterProgressPopups(popups);
}

void BM_CardInfoPopupOpenRefreshClose(benchmark::State& state) {
  bench::PopupBenchWorld world("qm_collection_card_bench", RegisterCollection);
  if (!world.lobby) return state.SkipWithError("the tables did not load");
  CardData* card = Data::Game().GetCardData("Card_10006");
  if (!card) return state.SkipWithError("no card to show");
  card->isExist = true;
  card->cardCount = 3;
  auto cycle = [&] {
    UIStateManager::Send(EventName::OpenCardInfoPopup, card);
    auto* popup = dynamic_cast<UICardInfoPopupState*>(bench::Top(*world.lobby));
    if (!popup || !popup->View()) return false;
    popup->View()->OnRefresh();
    popup->SelfRemove(true);
    return world.lobby->IsEmptyPopup();
  };
  // The closing clip plays out untimed, so each opening takes the view back from the pool.
  auto settle = [&] {
    for (int i = 0; i < 12; ++i) world.engine.Step();
  };
  // Warm: the state, its model and a view exist once before timing.
  if (!cycle()) return state.SkipWithError("the warm-up popup did not open and close");
  settle();
  for (auto _ : state) {
    if (!cycle()) return state.SkipWithError("a popup did not open or close");
    benchmark::ClobberMemory();
    state.PauseTiming();
    settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CardInfoPopupOpenRefreshClose)->Unit(benchmark::kMicrosecond);

// The workshop's rows of artifacts, as many as asked, over the profile's artifacts.
class ArtifactRows : public RecyclingListDataSource {
 public:
  int GetNumberOfCells(RecyclingList&) override { return kArtifactRows; }
  float GetCellViewSize(RecyclingList&, int) override { return kRowHeight; }
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int) override {
    auto* row = dynamic_cast<UIArtifactInvenFrame*>(list.GetCellView("ui/town/UIArtifactInvenFrame"));
    if (row) row->OnEnter(dataIndex);
    return row;
  }
};

void BM_ScrollArtifactListOneScreenPerFrame(benchmark::State& state) {
  bench::PopupBenchWorld world("qm_collection_list_bench", RegisterCollection);
  if (!world.lobby) return state.SkipWithError("the tables did not load");
  // Three artifacts a row: the shipped ones repeated, every one owned.
  UserData& user = Data::User();
  const size_t shipped = user.artifactDataList.size();
  if (shipped == 0) return state.SkipWithError("no artifacts");
  for (size_t i = shipped; i < size_t(kArtifactRows) * 3; ++i) {
    auto artifact = std::make_unique<ArtifactData>(user.artifactDataList[i % shipped]->Key);
    artifact->Bind(Data::Game());
    user.artifactDataList.push_back(std::move(artifact));
  }
  for (auto& artifact : user.artifactDataList) artifact->isExist = true;

  Transform* root = UIManager::PopupRootOrNull();
  if (!root) return state.SkipWithError("no popup root");
  auto rect = [&](const std::string& name, Transform& parent) -> RectTransform& {
    GameObject& obj = world.engine.world().CreateObject(name, &parent, std::make_unique<RectTransform>());
    return static_cast<RectTransform&>(obj.transform());
  };
  RectTransform& view = rect("ArtifactList", *root);
  view.SetPlacement({0, 0}, {1, 1}, {0, -100}, {0, -400});  // the workshop's list area
  RectTransform& viewport = rect("Viewport", view);
  viewport.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& content = rect("Content", viewport);
  content.SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0});
  content.SetPivot({0.5f, 1});
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&viewport);
  RecyclingList& list = view.gameObject().AddComponent<RecyclingList>();
  list.SetMaxRecycledCells(8);
  ArtifactRows rows;
  list.SetDataSource(&rows);
  world.engine.Step();
  list.ReloadData(0);
  UiSystem& ui = world.engine.Service<UiSystem>();
  ui.RebuildLayouts();
  if (list.activeCells().empty()) return state.SkipWithError("no rows on screen");
  const float screen = list.viewportSize();
  float position = 0;
  for (auto _ : state) {
    position += screen;
    if (position > list.scrollSize()) position = 0;
    list.SetScrollPosition(position);
    list.RefreshActiveCellViews();
    ui.RebuildLayouts();
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = float(list.numberOfCells());
  state.counters["cells_held"] = float(list.heldCellCount());
  list.SetDataSource(nullptr);
}
BENCHMARK(BM_ScrollArtifactListOneScreenPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
