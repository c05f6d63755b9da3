// The recycling list over the demo's 50 rows of two heights: reload at a
// normalised position, the scroll size, jumps (at once and tweened), the
// cell-refresh hook, the "TopContainer" overlay parent and a source that goes away.
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/recycling_list.h"
#include "tests/engine/ui/demo/demo_screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace qm {
namespace {

// Stands in for the demo rows' cell type, counting refreshes.
struct CountingCell : RecyclingCell {
  int refreshes = 0;
  void RefreshCellView() override { ++refreshes; }
};

constexpr float kSpacing = 12, kPadding = 12;
constexpr float kViewport = 1920 - 800 - 40;  // the list's height less the viewport's insets

float ExpectedOffset(int row) {
  float at = kPadding;
  for (int i = 0; i < row; ++i)
    at += (DemoListSource::IsLarge(i) ? DemoListSource::kLargeHeight : DemoListSource::kSmallHeight) + kSpacing;
  return at;
}

struct ListFixture : ::testing::Test {
  void SetUp() override {
    InstallUi(w.engine);
    w.engine.Service<ComponentRegistry>().Register<CountingCell>("RecyclingCell");
    std::string error;
    ASSERT_TRUE(BuildDemoScreen(w.engine, demo, error)) << error;
    w.engine.Step();
  }
  RecyclingList& list() { return *demo.list; }

  test::UiWorld w{540, 960};
  DemoScreen demo;
};

TEST_F(ListFixture, SizesOffsetsAndScrollSizeFollowTheRows) {
  EXPECT_EQ(list().numberOfCells(), 50);
  EXPECT_FLOAT_EQ(list().viewportSize(), kViewport);
  float total = ExpectedOffset(49) + DemoListSource::kLargeHeight * 0 + DemoListSource::kSmallHeight + kPadding;
  ASSERT_FALSE(DemoListSource::IsLarge(49));
  EXPECT_FLOAT_EQ(list().GetCellOffset(20), ExpectedOffset(20));
  EXPECT_FLOAT_EQ(list().scrollSize(), total - kViewport);
  EXPECT_FLOAT_EQ(list().container()->rect().height, total);
}

TEST_F(ListFixture, ReloadsAtANormalisedPositionZeroTopOneBottom) {
  list().ReloadData(1);
  EXPECT_FLOAT_EQ(list().scrollPosition(), list().scrollSize());
  EXPECT_FLOAT_EQ(list().normalizedScrollPosition(), 1);
  EXPECT_EQ(list().endDataIndex(), 49);
  list().ReloadData(0.5f);
  EXPECT_NEAR(list().normalizedScrollPosition(), 0.5f, 1e-5);
  list().ReloadData(0);
  EXPECT_EQ(list().startDataIndex(), 0);
  // The visible rows are exactly those overlapping the viewport.
  float end = kViewport;
  int last = 0;
  while (last + 1 < 50 && ExpectedOffset(last + 1) < end) ++last;
  EXPECT_EQ(list().endDataIndex(), last);
  EXPECT_EQ(int(list().activeCells().size()), last + 1);
  // Cells sit where their offsets say, below the content's top edge.
  RecyclingCell* third = list().GetCellViewAtDataIndex(2);
  auto& rt = dynamic_cast<RectTransform&>(third->transform());
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -ExpectedOffset(2));
  EXPECT_FLOAT_EQ(rt.rect().height, DemoListSource::kLargeHeight);
}

TEST_F(ListFixture, JumpsToARowAtOnceOrTweenedOnRealTime) {
  list().JumpToDataIndex(20);
  EXPECT_FLOAT_EQ(list().scrollPosition(), ExpectedOffset(20));
  EXPECT_EQ(list().startDataIndex(), 20);

  // Half a cell further, its spacing counted on both sides.
  list().JumpToDataIndex(20, 0, 0.5f, true);
  float cell20 = DemoListSource::IsLarge(20) ? DemoListSource::kLargeHeight : DemoListSource::kSmallHeight;
  EXPECT_FLOAT_EQ(list().scrollPosition(), ExpectedOffset(20) + 0.5f * (cell20 + 2 * kSpacing));
  // Past the end it stops at the scroll size.
  list().JumpToDataIndex(49);
  EXPECT_FLOAT_EQ(list().scrollPosition(), list().scrollSize());

  // The shop's jump: the row's top at 0.13 of the viewport, out-expo over 0.3 s.
  list().JumpToDataIndex(0);
  int completed = 0;
  w.engine.time().timeScale = 0;  // the jump runs on real time
  list().JumpToDataIndex(30, 0.13f, 0, true, Ease::OutExpo, 0.3f, [&] { ++completed; });
  float target = ExpectedOffset(30) - 0.13f * kViewport;
  EXPECT_TRUE(list().isJumping());
  w.engine.StepFrames(6);  // 0.1 s: out-expo is most of the way already
  EXPECT_GT(list().scrollPosition(), target * 0.8f);
  EXPECT_LT(list().scrollPosition(), target);
  w.engine.StepFrames(20);
  EXPECT_NEAR(list().scrollPosition(), target, 0.01);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(list().isJumping());
  RecyclingCell* row30 = list().GetCellViewAtDataIndex(30);
  ASSERT_NE(row30, nullptr);
  EXPECT_LE(list().heldCellCount(), int(list().activeCells().size()) + 2);
}

TEST_F(ListFixture, RefreshHookRunsOnEveryVisibleCellOnly) {
  std::vector<CountingCell*> cells;
  for (RecyclingCell* c : list().activeCells()) cells.push_back(dynamic_cast<CountingCell*>(c));
  ASSERT_FALSE(cells.empty());
  ASSERT_NE(cells[0], nullptr);
  list().RefreshActiveCellViews();
  list().RefreshActiveCellViews();
  for (CountingCell* c : cells) EXPECT_EQ(c->refreshes, 2);
  int asked = demo.source->cellsRequested;
  list().RefreshActiveCellViews();
  EXPECT_EQ(demo.source->cellsRequested, asked);  // a refresh asks the source for nothing new
}

TEST_F(ListFixture, TopContainerStaysAboveTheCellsAndScrollsWithThem) {
  RectTransform* top = list().topContainer();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->gameObject().name(), "TopContainer");
  EXPECT_EQ(top->parent(), list().container());
  RectTransform& overlay = w.MakeRect("Selector", *top, {0, -300}, {100, 100}, {0.5f, 1});
  float y0 = overlay.position().y;
  list().SetScrollPosition(400);
  list().JumpToDataIndex(25);
  EXPECT_EQ(top->GetSiblingIndex(), top->parent()->childCount() - 1);
  EXPECT_NEAR(overlay.position().y - y0, list().scrollPosition() * 0.5f, 0.01);  // half-scale canvas
}

TEST_F(ListFixture, ASourceThatIsDestroyedLeavesAnEmptyList) {
  w.engine.world().Destroy(*demo.source);
  w.engine.Step();
  list().ReloadData(0);
  EXPECT_EQ(list().numberOfCells(), 0);
  EXPECT_TRUE(list().activeCells().empty());
  EXPECT_FLOAT_EQ(list().scrollSize(), 0);
}

}  // namespace
}  // namespace qm
