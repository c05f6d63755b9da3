// Layout groups: where horizontal, vertical and grid groups put their
// children for each setting, how size fitters follow the content, and that a
// change made by code shows within two frames.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "tests/engine/ui/ui_test_support.h"

namespace qm {
namespace {

// A child's box measured from the group's top-left corner, y down.
struct Box {
  float left, top, width, height;
};

// Corners come bottom-left, top-left, top-right, bottom-right, in world space with y up. Taking
// the top-left corners and subtracting the child's y from the group's turns that into a y-down
// box. The lengths are world lengths, so they match layout units only because these tests use an
// unscaled canvas.
Box BoxIn(const RectTransform& group, const RectTransform& child) {
  auto g = group.GetWorldCorners();
  auto c = child.GetWorldCorners();
  return {c[1].x - g[1].x, g[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

// The size check guards the indexing below. An ASSERT leaves only this function, so the caller
// carries on with its next case; the name in each message tells which case failed.
void ExpectBoxes(const RectTransform& group, const std::vector<RectTransform*>& children, const std::vector<Box>& want,
                 const char* name) {
  ASSERT_EQ(children.size(), want.size()) << name;
  for (size_t i = 0; i < want.size(); ++i) {
    Box b = BoxIn(group, *children[i]);
    EXPECT_NEAR(b.left, want[i].left, 0.01) << name << " child " << i << " left";
    EXPECT_NEAR(b.top, want[i].top, 0.01) << name << " child " << i << " top";
    EXPECT_NEAR(b.width, want[i].width, 0.01) << name << " child " << i << " width";
    EXPECT_NEAR(b.height, want[i].height, 0.01) << name << " child " << i << " height";
  }
}

struct ChildSetup {
  Vector2 size;               // its own size when the group does not control it
  // -1 means not set, while 0 is a real value. The case runner adds a LayoutElement only when a
  // preferred size or the flexible width is set; otherwise the child has just its own size.
  Vector2 preferred{-1, -1};  // through a LayoutElement when set
  Vector2 flexible{-1, -1};
};

struct PlacementCase {
  const char* name;
  Vector2 groupSize;
  // Runs on the group object while it still has no children, and adds the layout component as well
  // as setting it up.
  std::function<void(GameObject&)> makeGroup;
  std::vector<ChildSetup> children;
  std::vector<Box> want;
};

// Returns the shared base class, so one set of setters serves rows and columns alike.
HorizontalOrVerticalLayoutGroup& Row(GameObject& obj, bool vertical) {
  if (vertical) return obj.AddComponent<VerticalLayoutGroup>();
  return obj.AddComponent<HorizontalLayoutGroup>();
}

TEST(LayoutGroup, PlacesChildrenForEachSetting) {
  const std::vector<ChildSetup> three = {{{50, 20}}, {{60, 30}}, {{40, 10}}};
  const std::vector<PlacementCase> cases = {
      {"row, upper left, padding and spacing", {300, 100},
       [](GameObject& o) {
         auto& g = Row(o, false);
         g.SetPadding({10, 10, 5, 5});
         g.SetSpacing(5);
         // Force-expand is on until switched off, which is why the "forced to expand" case below
         // never sets it. Off, the children pack together: 10, then 10 + 50 + 5 = 65, then 65 + 60
         // + 5 = 130.
         g.SetChildForceExpandWidth(false);
         g.SetChildForceExpandHeight(false);
       },
       three, {{10, 5, 50, 20}, {65, 5, 60, 30}, {130, 5, 40, 10}}},
      {"row, middle centre", {300, 100},
       [](GameObject& o) {
         auto& g = Row(o, false);
         g.SetPadding({10, 10, 5, 5});
         g.SetSpacing(5);
         // The children and gaps take 50 + 60 + 40 + 10 = 160 of the 280 inside the padding. Half
         // of the spare 120 plus the left padding starts the row at 70. Each child is centred by
         // its own height: the first sits at 5 + (90 - 20) / 2 = 40.
         g.SetChildAlignment(TextAnchor::MiddleCenter);
         g.SetChildForceExpandWidth(false);
         g.SetChildForceExpandHeight(false);
       },
       three, {{70, 40, 50, 20}, {125, 35, 60, 30}, {190, 45, 40, 10}}},
      {"row controlling sizes, forced to expand", {300, 100},
       [](GameObject& o) {
         auto& g = Row(o, false);
         g.SetPadding({10, 10, 5, 5});
         g.SetSpacing(5);
         // Width left after padding and two gaps is 270, and the preferred widths add up to 150.
         // The surplus of 120 is split evenly, 40 each, giving 90, 100 and 80. Heights fill the 90
         // between the top and bottom padding rather than staying at the preferred 20.
         g.SetChildControlWidth(true);
         g.SetChildControlHeight(true);
       },
       {{{0, 0}, {50, 20}}, {{0, 0}, {60, 20}}, {{0, 0}, {40, 20}}},
       {{10, 5, 90, 90}, {105, 5, 100, 90}, {210, 5, 80, 90}}},
      {"row sharing the surplus by flexible size", {300, 50},
       [](GameObject& o) {
         auto& g = Row(o, false);
         // Preferred widths take 200 of 300. The remaining 100 is shared 1 : 3 : 0, so the
         // children get 50 + 25, 50 + 75 and an unchanged 100.
         g.SetChildControlWidth(true);
         g.SetChildForceExpandWidth(false);
         g.SetChildForceExpandHeight(false);
       },
       {{{0, 50}, {50, -1}, {1, -1}}, {{0, 50}, {50, -1}, {3, -1}}, {{0, 50}, {100, -1}, {0, -1}}},
       {{0, 0, 75, 50}, {75, 0, 125, 50}, {200, 0, 100, 50}}},
      {"row squeezed below preferred sizes", {100, 50},
       [](GameObject& o) {
         auto& g = Row(o, false);
         // Preferred widths want 200 but only 100 is there. No minimum is set, so both children
         // shrink alike to 50 instead of running past the group's edge.
         g.SetChildControlWidth(true);
         g.SetChildForceExpandWidth(false);
       },
       {{{0, 50}, {100, -1}}, {{0, 50}, {100, -1}}},
       {{0, 0, 50, 50}, {50, 0, 50, 50}}},
      {"column, lower centre, controlled heights", {200, 300},
       [](GameObject& o) {
         auto& g = Row(o, true);
         g.SetSpacing(10);
         // The stack is 50 + 10 + 60 = 120 high, so it starts at 300 - 120 = 180 to end on the
         // bottom edge. Widths are not controlled: each child keeps its own and is centred by it,
         // (200 - 80) / 2 = 60 for the first.
         g.SetChildAlignment(TextAnchor::LowerCenter);
         g.SetChildControlHeight(true);
         g.SetChildForceExpandWidth(false);
         g.SetChildForceExpandHeight(false);
       },
       {{{80, 0}, {-1, 50}}, {{100, 0}, {-1, 60}}},
       {{60, 180, 80, 50}, {50, 240, 100, 60}}},
      {"grid, three columns", {300, 200},
       [](GameObject& o) {
         auto& g = o.AddComponent<GridLayoutGroup>();
         // The cell size replaces the children's own 1 x 1. Columns start every 50 + 10 = 60, and
         // the fourth child wraps to the second row at 40 + 5 = 45.
         g.SetCellSize({50, 40});
         g.SetSpacing({10, 5});
         g.SetConstraint(GridConstraint::FixedColumnCount);
         g.SetConstraintCount(3);
       },
       {{{1, 1}}, {{1, 1}}, {{1, 1}}, {{1, 1}}, {{1, 1}}},
       {{0, 0, 50, 40}, {60, 0, 50, 40}, {120, 0, 50, 40}, {0, 45, 50, 40}, {60, 45, 50, 40}}},
      {"grid from the upper right, column first, centred", {300, 200},
       [](GameObject& o) {
         auto& g = o.AddComponent<GridLayoutGroup>();
         g.SetCellSize({50, 40});
         g.SetStartCorner(GridCorner::UpperRight);
         // Filling goes down the right-hand column first, then moves left: the third child starts
         // the left column. The alignment centres the block of cells, not the last, half-filled
         // column.
         g.SetStartAxis(GridAxis::Vertical);
         g.SetConstraint(GridConstraint::FixedRowCount);
         g.SetConstraintCount(2);
         g.SetChildAlignment(TextAnchor::MiddleCenter);
       },
       {{{1, 1}}, {{1, 1}}, {{1, 1}}},
       // 2 columns x 2 rows, 100 x 80, centred in 300 x 200: starts at (100, 60).
       {{150, 60, 50, 40}, {150, 100, 50, 40}, {100, 60, 50, 40}}},
  };

  for (const PlacementCase& c : cases) {
    // A fresh world for each case keeps one case's groups and settings out of the next.
    test::UiWorld w;
    RectTransform& canvas = w.MakeCanvas();
    RectTransform& group = w.MakeRect("Group", canvas, {0, 0}, c.groupSize);
    c.makeGroup(group.gameObject());
    std::vector<RectTransform*> kids;
    for (size_t i = 0; i < c.children.size(); ++i) {
      const ChildSetup& setup = c.children[i];
      RectTransform& kid = w.MakeRect("Child" + std::to_string(i), group, {}, setup.size);
      if (setup.preferred.x >= 0 || setup.preferred.y >= 0 || setup.flexible.x >= 0) {
        auto& e = kid.gameObject().AddComponent<LayoutElement>();
        e.SetPreferredWidth(setup.preferred.x);
        e.SetPreferredHeight(setup.preferred.y);
        e.SetFlexibleWidth(setup.flexible.x);
        e.SetFlexibleHeight(setup.flexible.y);
      }
      kids.push_back(&kid);
    }
    // One frame has to be enough for the first layout; the boxes are read straight after it.
    w.engine.Step();
    ExpectBoxes(group, kids, c.want, c.name);
  }
}

TEST(LayoutGroup, SkipsInactiveAndIgnoringChildrenAndFitsItsContent) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& group = w.MakeRect("List", canvas, {0, 0}, {200, 10}, {0.5f, 1}, {0.5f, 1});
  auto& v = group.gameObject().AddComponent<VerticalLayoutGroup>();
  // Padding is given as left, right, top, bottom, so this is 10 above the rows and 20 below them.
  v.SetPadding({0, 0, 10, 20});
  v.SetSpacing(4);
  v.SetChildControlHeight(true);
  v.SetChildControlWidth(true);
  v.SetChildForceExpandHeight(false);
  group.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 4; ++i) {
    RectTransform& kid = w.MakeRect("Row" + std::to_string(i), group, {}, {10, 10});
    // Preferred heights are 30, 40, 50 and 60. As all differ, counting a wrong row would change
    // the fitted height.
    kid.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(30.0f + 10.0f * float(i));
    kids.push_back(&kid);
  }
  // One row is left out by being inactive, the other stays active but opts out through its
  // LayoutElement. Neither may leave a gap behind: only one spacing of 4 is counted, so row 3
  // starts at 10 + 30 + 4 = 44.
  kids[1]->gameObject().SetActive(false);
  kids[2]->gameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
  w.engine.Step();
  // Rows 0 and 3 only: 10 + 30 + 4 + 60 + 20.
  EXPECT_NEAR(group.rect().height, 124, 0.01);
  ExpectBoxes(group, {kids[0], kids[3]}, {{0, 10, 200, 30}, {0, 44, 200, 60}}, "fitted column");
}

TEST(LayoutGroup, ChangesByCodeShowWithinTwoFrames) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& group = w.MakeRect("Tabs", canvas, {0, 0}, {300, 50});
  auto& h = group.gameObject().AddComponent<HorizontalLayoutGroup>();
  // Keeps the tabs packed from the left, so a tab's position is its index times width plus
  // spacing. Expanding would spread the 180 units of spare width among them.
  h.SetChildForceExpandWidth(false);
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(&w.MakeRect("Tab" + std::to_string(i), group, {}, {40, 50}));
  w.engine.Step();
  // Fixes the starting layout, since every later check builds on the state the one before it left.
  ASSERT_NEAR(BoxIn(group, *kids[2]).left, 80, 0.01);

  // What the arena bar does: spacing set from code, then two frames.
  h.SetSpacing(-10);
  // Each tab now advances by 40 - 10 = 30, so the third moves from 80 to 60 and a fourth would
  // start at 90.
  w.engine.StepFrames(2);
  EXPECT_NEAR(BoxIn(group, *kids[2]).left, 60, 0.01);

  // A new child, a hidden child and a reordered child are each picked up too.
  RectTransform& extra = w.MakeRect("Tab3", group, {}, {40, 50});
  w.engine.StepFrames(2);
  EXPECT_NEAR(BoxIn(group, extra).left, 90, 0.01);
  kids[0]->gameObject().SetActive(false);
  w.engine.StepFrames(2);
  EXPECT_NEAR(BoxIn(group, *kids[1]).left, 0, 0.01);
  extra.SetAsFirstSibling();
  w.engine.StepFrames(2);
  EXPECT_NEAR(BoxIn(group, extra).left, 0, 0.01);
  // The hidden tab takes no slot, so the order is now the extra tab, then tab 1, one step of 30
  // along.
  EXPECT_NEAR(BoxIn(group, *kids[1]).left, 30, 0.01);

  // And ForceRebuildLayoutImmediate places at once, without a frame.
  h.SetSpacing(0);
  ForceRebuildLayoutImmediate(group);
  // Tab 1 is still second; with the spacing back at 0 it starts at one full tab width.
  EXPECT_NEAR(BoxIn(group, *kids[1]).left, 40, 0.01);
}

TEST(LayoutGroup, NestedGroupsMeasureInnerGroupsFirst) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& outer = w.MakeRect("Outer", canvas, {0, 0}, {400, 10});
  auto& v = outer.gameObject().AddComponent<VerticalLayoutGroup>();
  v.SetChildControlHeight(true);
  v.SetChildControlWidth(true);
  v.SetChildForceExpandHeight(false);
  outer.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
  RectTransform& row = w.MakeRect("Row", outer, {}, {0, 0});
  auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  h.SetPadding({0, 0, 5, 5});
  // The row leaves its children's heights alone and measures them by their own sizes, 70 and 20.
  // Its preferred height is thus 70 + 5 + 5 = 80.
  h.SetChildControlHeight(false);
  h.SetChildForceExpandHeight(false);
  RectTransform& tall = w.MakeRect("Tall", row, {}, {50, 70});
  w.MakeRect("Short", row, {}, {50, 20});
  // The row starts with no height and the column with 10, yet one frame must settle both: the
  // row's preferred height has to be known before the column and its fitter use it.
  w.engine.Step();
  // The row asks for its tallest child plus padding; the column fits the row.
  EXPECT_NEAR(row.rect().height, 80, 0.01);
  EXPECT_NEAR(outer.rect().height, 80, 0.01);
  EXPECT_NEAR(BoxIn(row, tall).top, 5, 0.01);
}

}  // namespace
}  // namespace qm
