// The demo screen template drawn headless: written to PNG and read back, its
// button, label text and list rows show at the pixels where the live layout
// puts them; a drag that starts on a row scrolls and recycles without a click.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/assets/resources.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_shine.h"
#include "tests/engine/ui/demo/demo_screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

Rect ScreenRect(const Transform& t) {
  auto c = dynamic_cast<const RectTransform&>(t).GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

Rgba8 PixelAt(const Framebuffer& fb, float x, float y) { return fb.GetPixel(int(x), fb.height() - 1 - int(y)); }

struct DemoFixture : ::testing::Test {
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BuildDemoScreen(w.engine, demo, error)) << error;
    // The sweeping shine would make pixels depend on the frame.
    Bind<UiShine>(demo.play->transform(), "Shine")->SetOn(false);
    w.engine.StepFrames(3);
  }
  const Framebuffer& frame() { return w.engine.FindService<RenderSystem>()->framebuffer(); }

  test::UiWorld w{540, 960};
  DemoScreen demo;
};

TEST_F(DemoFixture, RendersHeadlessToPngWithButtonTextAndRowsInPlace) {
  fs::path png = fs::temp_directory_path() / ("qm_ui_demo_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(frame().SavePng(png.string()));
  Framebuffer shot;
  ASSERT_TRUE(shot.LoadPng(png.string()));
  fs::remove(png);
  ASSERT_EQ(shot.width(), 540);
  ASSERT_EQ(shot.height(), 960);

  Rect area;
  ASSERT_TRUE(FindDemoArea(shot, area));
  EXPECT_EQ(area.width, 540);
  EXPECT_EQ(area.height, 960);
  EXPECT_TRUE(CheckDemoPixels(shot, area, demo, 540, 960).empty());

  // The button's sprite colour inside its rectangle, the background outside it.
  Rect button = ScreenRect(demo.play->transform());
  EXPECT_NEAR(button.width, 320, 0.01);  // 640 canvas units at half scale
  Rgba8 inside = PixelAt(shot, button.x + 30, button.center().y);
  EXPECT_GT(inside.r, 200);
  EXPECT_LT(inside.b, 100);
  EXPECT_EQ(PixelAt(shot, button.x - 10, button.center().y), (Rgba8{0x1E, 0x2A, 0x44, 255}));

  // The same checks fail on a frame where nothing was drawn over the background.
  Framebuffer blank(540, 960);
  blank.Clear(Rgba8{0x1E, 0x2A, 0x44, 255});
  EXPECT_EQ(CheckDemoPixels(blank, area, demo, 540, 960).size(), 5u);
}

TEST_F(DemoFixture, RichTextLinkIsFoundAtItsScreenPointAndShowsItsColour) {
  Rect hint = ScreenRect(demo.hint->transform());
  bool found = false;
  for (float x = hint.x; x < hint.xMax() && !found; x += 1)
    for (float y = hint.y; y < hint.yMax() && !found; y += 1) {
      if (demo.hint->LinkAt({x, y}) != "rules") continue;
      found = true;
      // Somewhere in the link's box its colour was drawn.
      int linkPixels = 0;
      for (float dx = 0; dx < 60; dx += 1)
        for (float dy = -12; dy < 12; dy += 1) {
          Rgba8 p = PixelAt(frame(), x + dx, y + dy);
          if (p.b > 200 && p.g > 170 && p.r < 170) ++linkPixels;
        }
      EXPECT_GT(linkPixels, 10);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(demo.hint->LinkAt({hint.x + 2, hint.center().y}), "");
}

TEST_F(DemoFixture, DragFromARowScrollsAndRecyclesCellsWithoutAClick) {
  RecyclingList& list = *demo.list;
  ASSERT_EQ(list.startDataIndex(), 0);
  const int visible = int(list.activeCells().size());
  ASSERT_GE(visible, 5);
  std::set<uint32_t> cellObjects;
  for (RecyclingCell* c : list.activeCells()) cellObjects.insert(c->gameObject().handle().index);

  Rect row0 = ScreenRect(list.GetCellViewAtDataIndex(0)->transform());
  Vector2 p{row0.center().x, row0.center().y};
  w.Press(p.x, p.y);
  w.engine.Step();
  for (int i = 0; i < 24; ++i) {
    p.y += 30;  // the content follows the finger up: later rows come into view
    w.Drag(p.x, p.y);
    w.engine.Step();
    int shown = int(list.activeCells().size());
    EXPECT_LE(list.heldCellCount(), shown + 2) << "frame " << i;
    int alive = 0;
    for (Transform* child : list.container()->children())
      if (child->gameObject().GetComponent<RecyclingCell>() && !child->gameObject().IsDestroying()) ++alive;
    EXPECT_LE(alive, shown + 2) << "frame " << i;
  }
  // 690 screen pixels of drag after the threshold: 1380 canvas units.
  EXPECT_NEAR(list.scrollPosition(), 2 * (24 * 30 - 30), 0.01);
  EXPECT_GT(list.startDataIndex(), 5);
  w.Release(p.x, p.y);
  w.engine.Step();
  EXPECT_TRUE(demo.source->clickedRows.empty());
  EXPECT_EQ(demo.playClicks, 0);
  // Rows now on screen reuse the objects of rows that left it.
  int reused = 0;
  for (RecyclingCell* c : list.activeCells()) reused += int(cellObjects.count(c->gameObject().handle().index));
  EXPECT_GT(reused, 0);

  // Once it settles, a tap on a row is a click on that row.
  w.engine.StepFrames(120);
  RecyclingCell* target = list.activeCells()[1];
  Rect r = ScreenRect(target->transform());
  w.Tap(r.center().x, r.center().y);
  EXPECT_EQ(demo.source->clickedRows, (std::vector<int>{target->dataIndex()}));
}

}  // namespace
}  // namespace qm
