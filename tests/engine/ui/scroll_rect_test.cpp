// Scroll views: normalised positions and the scrollable length, clamped and
// elastic edges, inertia after a fling, and the snapping pager.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "tests/engine/ui/ui_test_support.h"

namespace qm {
namespace {

// Drives a vertical scroll view and a horizontal pager with queued pointer input and checks where
// the content ends up. The fixture builds the vertical view for its tests, which change the
// ScrollRect's settings, drag it and read the content's anchoredPosition. Because that content
// hangs from the view's top edge, its y is the distance scrolled: 0 at the top, 700 at the bottom.
// Pointer moves are queued, so they are interleaved with engine frames. The pager test builds a
// world of its own.
struct ScrollFixture : ::testing::Test {
  // A 300 x 300 view (x 120..420, y 330..630) over 300 x 1000 content anchored to its top.
  void SetUp() override {
    RectTransform& canvas = w.MakeCanvas();
    view = &w.MakeRect("View", canvas, {0, 0}, {300, 300});
    view->gameObject().AddComponent<Image>();
    scroll = &view->gameObject().AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    content = &w.MakeRect("Content", *view, {0, 0}, {300, 1000}, {0.5f, 1}, {0.5f, 1});
    scroll->SetContent(content);
    w.engine.Step();
  }
  // Moves the pointer once per frame, so the scroll view sees a speed as well as a distance. The
  // release gets a frame too, so whatever a test reads afterwards is already one frame past
  // letting go.
  void DragBy(float dy, int steps, float startY = 480) {
    float y = startY;
    w.Press(270, y);
    w.engine.Step();
    for (int i = 0; i < steps; ++i) {
      y += dy;
      w.Drag(270, y);
      w.engine.Step();
    }
    w.Release(270, y);
    w.engine.Step();
  }
  test::UiWorld w;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollFixture, NormalisedPositionRunsFromBottomZeroToTopOne) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(scroll->scrollableLength().y, 700);
  EXPECT_FLOAT_EQ(scroll->scrollableLength().x, 0);
  std::vector<Vector2> heard;
  scroll->onValueChanged().AddListener([&](Vector2 p) { heard.push_back(p); });
  // With 1000 of content in a view of 300, y is (1 - position) * 700: position 0 gives 700 and
  // 0.25 gives 525.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 700);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 525);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5);
  w.engine.Step();
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.back().y, 0.25f, 1e-5);
}

TEST_F(ScrollFixture, ClampedStopsAtTheEdgeAndElasticSpringsBack) {
  scroll->SetMovementType(ScrollMovement::Clamped);
  DragBy(-20, 10);  // pulling down at the top
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

  scroll->SetMovementType(ScrollMovement::Elastic);
  // With inertia off, the return to 0 after the release is the work of the elastic edge and not of
  // a coast.
  scroll->SetInertia(false);
  w.Press(270, 480);
  w.engine.Step();
  for (int i = 1; i <= 10; ++i) {
    w.Drag(270, 480 - 20.0f * i);
    w.engine.Step();
  }
  float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, -20);   // past the edge...
  EXPECT_GT(pulled, -180);  // ...but less than the finger went (rubber band)
  w.Release(270, 280);
  w.engine.StepFrames(60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);
}

TEST_F(ScrollFixture, AFlingCoastsAndSlowsDown) {
  DragBy(40, 6);  // fast upward drag: scrolls down the content
  float released = content->anchoredPosition().y;
  float speed = scroll->velocity().y;
  EXPECT_GT(speed, 500);
  w.engine.StepFrames(10);
  float later = content->anchoredPosition().y;
  EXPECT_GT(later, released);
  EXPECT_LT(scroll->velocity().y, speed);
  w.engine.StepFrames(600);
  // An exact zero: the coast has to come to a real stop, not just become very slow.
  EXPECT_EQ(scroll->velocity().y, 0);
  EXPECT_LE(content->anchoredPosition().y, 700.5f);  // it never coasts past the end for long
}

TEST(ScrollSnap, SettlesOnTheNearestPanelOrTurnsThePageOnASwipe) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& view = w.MakeRect("Pages", canvas, {0, 0}, {400, 300});
  view.gameObject().AddComponent<Image>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetVertical(false);
  scroll.SetInertia(false);
  ScrollSnap& snap = view.gameObject().AddComponent<ScrollSnap>();
  // Anchor and pivot sit on the left edge, so x is 0 with page 0 in view and -400 * i with page i.
  RectTransform& content = w.MakeRect("Content", view, {0, 0}, {1200, 300}, {0, 0.5f}, {0, 0.5f});
  auto& row = content.gameObject().AddComponent<HorizontalLayoutGroup>();
  row.SetChildForceExpandWidth(false);
  for (int i = 0; i < 3; ++i) w.MakeRect("Page" + std::to_string(i), content, {}, {400, 300});
  scroll.SetContent(&content);
  std::vector<int> changes;
  snap.onPanelChanged().AddListener([&](int p) { changes.push_back(p); });
  w.engine.StepFrames(2);
  EXPECT_EQ(snap.panelCount(), 3);
  EXPECT_NEAR(content.anchoredPosition().x, 0, 0.01);  // page 0 centred: the content's left edge at the view's

  auto swipe = [&](float dx, int steps) {
    float x = 270;
    w.Press(x, 480);
    w.engine.Step();
    for (int i = 0; i < steps; ++i) {
      x += dx;
      w.Drag(x, 480);
      w.engine.Step();
    }
    w.Release(x, 480);
    w.engine.Step();
    w.engine.StepFrames(30);
  };
  swipe(-10, 4);  // a short slow drag: back to page 0
  EXPECT_EQ(snap.currentPanel(), 0);
  EXPECT_NEAR(content.anchoredPosition().x, 0, 0.5);
  // Five moves of 30 shift the content by at most 150, less than half of a 400 wide page. The
  // nearest panel would still be page 0, so it is the swipe that turns the page.
  swipe(-30, 5);  // far enough: next page
  EXPECT_EQ(snap.currentPanel(), 1);
  EXPECT_NEAR(content.anchoredPosition().x, -400, 0.5);
  swipe(30, 5);
  EXPECT_EQ(snap.currentPanel(), 0);
  snap.GoToPanel(2, false);
  // Without animation the content is in place at once, before another frame is stepped.
  EXPECT_NEAR(content.anchoredPosition().x, -800, 0.01);
  snap.GoToPanel(5);  // clamped to the last page
  EXPECT_EQ(snap.currentPanel(), 2);
  // The drag that fell back to page 0 and the jump to 5, which lands on the page already shown,
  // add no entries.
  EXPECT_EQ(changes, (std::vector<int>{1, 0, 2}));
}

}  // namespace
}  // namespace qm
