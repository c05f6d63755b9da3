// Layout of a 200-element UI tree: a fitted column of 20 rows, each a row
// group of a label and 9 sized pictures, laid out again after a spacing
// change (what a screen pays when code touches a layout).
// Goal: at most 0.2 ms per full layout.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_install.h"
#include "engine/ui/ui_system.h"

namespace qm {
namespace {

RectTransform& Make(Engine& engine, const std::string& name, Transform& parent) {
  GameObject& obj = engine.world().CreateObject(name, &parent, std::make_unique<RectTransform>());
  return static_cast<RectTransform&>(obj.transform());
}

void BM_Layout200Elements(benchmark::State& state) {
  EngineConfig config;
  config.seed = 1;
  Engine engine(config);
  UiSystem& ui = InstallUi(engine);
  GameObject& canvasObj = engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
  canvasObj.AddComponent<CanvasScaler>();
  canvasObj.AddComponent<Canvas>();
  RectTransform& column = Make(engine, "Column", canvasObj.transform());
  column.SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 100});
  column.SetPivot({0.5f, 1});
  auto& v = column.gameObject().AddComponent<VerticalLayoutGroup>();
  v.SetChildControlWidth(true);
  v.SetChildControlHeight(true);
  v.SetChildForceExpandHeight(false);
  column.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
  int elements = 1;
  for (int r = 0; r < 20; ++r) {
    RectTransform& row = Make(engine, "Row" + std::to_string(r), column);
    auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    h.SetSpacing(6);
    h.SetChildControlWidth(true);
    h.SetChildControlHeight(true);
    ++elements;
    RectTransform& caption = Make(engine, "Caption", row);
    caption.gameObject().AddComponent<Label>().SetText("Row " + std::to_string(r));
    ++elements;
    for (int i = 0; i < 8; ++i) {
      RectTransform& cell = Make(engine, "Cell" + std::to_string(i), row);
      cell.gameObject().AddComponent<Image>();
      auto& e = cell.gameObject().AddComponent<LayoutElement>();
      e.SetPreferredWidth(40.0f + float(i));
      e.SetPreferredHeight(60);
      e.SetFlexibleWidth(i % 2 ? 1.0f : 0.0f);
      ++elements;
    }
  }
  engine.StepFrames(2);
  float spacing = 0;
  for (auto _ : state) {
    spacing = spacing > 10 ? 0 : spacing + 1;
    v.SetSpacing(spacing);  // marks the column for layout
    ui.RebuildLayouts();
    benchmark::DoNotOptimize(column.rect().height);
  }
  state.counters["elements"] = elements;
}
BENCHMARK(BM_Layout200Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
