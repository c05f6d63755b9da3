// Lines and trails: where their pixels go, colour along them, scrolling
// dashes and seam-free translucent strips.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/line_renderer.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"

namespace qm::test {
namespace {

// Builds strips in the headless scene, steps the engine and compares pixels at chosen world
// points. The line tests hand over their points at once through AddLine, while the trail tests
// move an object and let one point per frame build up, so there the order of moving, stepping and
// switching is part of what is tested. Both rely on the fixture's black background, against which
// an unpainted pixel reads as kBlack.
class LineTest : public RenderFixture {
 protected:
  LineRenderer& AddLine(std::vector<Vector3> points, float width) {
    GameObject& obj = engine.world().CreateObject("Line");
    LineRenderer& line = obj.AddComponent<LineRenderer>();
    line.SetPositions(std::move(points));
    line.SetWidth(width, width);
    return line;
  }
};

// The width is split evenly about the line: 0.5 reaches 0.25 to each side, so y = 0.2 is painted
// and y = 0.3 is not. The strip ends at its points without a cap, which leaves x = 2.1 black.
TEST_F(LineTest, ThickLineCoversItsWidthBetweenItsPoints) {
  LineRenderer& line = AddLine({{-2, 0, 0}, {2, 0, 0}}, 0.5f);
  line.SetColors(Color::Red(), Color::Red());
  Frame();
  EXPECT_EQ(AtWorld({0, 0}), kRed);
  EXPECT_EQ(AtWorld({-1.9f, 0.2f}), kRed);
  EXPECT_EQ(AtWorld({0, 0.3f}), kBlack);
  EXPECT_EQ(AtWorld({2.1f, 0}), kBlack);
}

TEST_F(LineTest, ColourRunsFromStartToEnd) {
  LineRenderer& line = AddLine({{-2, 0, 0}, {2, 0, 0}}, 0.5f);
  line.SetColors(Color::Red(), Color::Blue());
  Frame();
  // The point -1.9 lies 0.1 along a length of 4, a share of 0.025, so red is still about 249 there
  // and blue about 6.
  const Rgba8 start = AtWorld({-1.9f, 0}), middle = AtWorld({0, 0}), end = AtWorld({1.9f, 0});
  EXPECT_GT(start.r, 230);
  EXPECT_LT(start.b, 25);
  EXPECT_GT(end.b, 230);
  EXPECT_NEAR(middle.r, 128, 8);
  EXPECT_NEAR(middle.b, 128, 8);
}

TEST_F(LineTest, LocalPointsFollowTheObject) {
  LineRenderer& line = AddLine({{0, 0, 0}, {1, 0, 0}}, 0.4f);
  line.SetUseWorldSpace(false);
  line.SetColors(Color::Green(), Color::Green());
  // The points were set before the move, so the strip can only turn up at y = 2 if the object's
  // transform is applied when drawing.
  line.transform().SetPosition({0, 2, 0});
  Frame();
  EXPECT_EQ(AtWorld({0.5f, 2}), kGreen);
  EXPECT_EQ(AtWorld({0.5f, 0}), kBlack);
}

TEST_F(LineTest, OffsetPropertyScrollsTheTiledDash) {
  // A dash: ten texels, the first six solid; tiled once per world unit.
  Texture dash("dash", 10, 1);
  for (int x = 0; x < 6; ++x) dash.SetPixel(x, 0, Rgba8{255, 255, 255, 255});
  LineRenderer& line = AddLine({{-2, 0, 0}, {2, 0, 0}}, 0.5f);
  line.SetTextureMode(LineTextureMode::Tile);
  // The material is given the address of a local texture, so the frames that sample it must run
  // before the test body ends.
  line.material().SetTexture("_MainTex", &dash);
  Frame();
  // u = distance from the start: -1.7 is 0.3 into a tile (dash), -1.2 is 0.8 (gap).
  EXPECT_EQ(AtWorld({-1.7f, 0}), kWhite);
  EXPECT_EQ(AtWorld({-1.2f, 0}), kBlack);
  MaterialPropertyBlock block;
  // Half a tile of shift takes 0.3 to 0.8 and 0.8 to 0.3 once wrapped, so dash and gap trade
  // places.
  block.SetFloat("_Offset", -0.5f);
  line.SetPropertyBlock(block);
  Frame();
  EXPECT_EQ(AtWorld({-1.7f, 0}), kBlack);
  EXPECT_EQ(AtWorld({-1.2f, 0}), kWhite);
}

TEST_F(LineTest, TranslucentBentStripBlendsEveryPixelOnce) {
  LineRenderer& line = AddLine({{-2, -3, 0}, {0, -1, 0}, {0.3f, 2, 0}, {2, 2.5f, 0}}, 0.6f);
  line.SetColors(Color{1, 1, 1, 0.5f}, Color{1, 1, 1, 0.5f});
  Frame();
  // The set is ordered, so its first and last entries are the darkest and brightest painted
  // shades; checking those two bounds all the others.
  std::set<int> shades;
  for (int row = 0; row < fb().height(); ++row)
    for (int x = 0; x < fb().width(); ++x) {
      Rgba8 p = fb().GetPixel(x, row);
      if (p.r) shades.insert(p.r);
    }
  // Half-covered everywhere; a pixel blended twice would read about 192.
  ASSERT_FALSE(shades.empty());
  EXPECT_GE(*shades.begin(), 126);
  EXPECT_LE(*shades.rbegin(), 130);
}

TEST_F(LineTest, FewerThanTwoPointsDrawNothing) {
  AddLine({{0, 0, 0}}, 1);
  // Two equal points give a segment of zero length, which has no direction to widen across.
  AddLine({{1, 1, 0}, {1, 1, 0}}, 1);
  Frame();
  EXPECT_EQ(AtWorld({0, 0}), kBlack);
  EXPECT_EQ(AtWorld({1, 1}), kBlack);
}

using TrailTest = RenderFixture;

TEST_F(TrailTest, FollowsTheObjectAndFadesAfterItsTime) {
  GameObject& obj = engine.world().CreateObject("Mover");
  TrailRenderer& trail = obj.AddComponent<TrailRenderer>();
  trail.SetTime(0.5f);
  trail.SetWidth(0.4f, 0.4f);
  trail.SetColors(Color::Red(), Color::Red());
  // Eleven frames last about 0.18 s, well inside the trail's 0.5 s, so no point has expired when
  // they are counted.
  for (int i = 0; i <= 10; ++i) {
    obj.transform().SetPosition({-2 + 0.3f * i, 0, 0});
    Frame();
  }
  EXPECT_EQ(trail.positionCount(), 11);
  EXPECT_EQ(AtWorld({-0.5f, 0}), kRed);
  EXPECT_EQ(AtWorld({-0.5f, 0.5f}), kBlack);
  // Standing still for longer than the trail lives: only the head is left.
  engine.StepFrames(40);
  // Forty frames are about 0.67 s, longer than the 0.5 s a point lives.
  EXPECT_LE(trail.positionCount(), 1);
  EXPECT_EQ(AtWorld({-0.5f, 0}), kBlack);
}

TEST_F(TrailTest, StopsRecordingWhileNotEmitting) {
  GameObject& obj = engine.world().CreateObject("Mover");
  TrailRenderer& trail = obj.AddComponent<TrailRenderer>();
  trail.SetEmitting(false);
  for (int i = 0; i < 5; ++i) {
    obj.transform().SetPosition({0.5f * i, 0, 0});
    Frame();
  }
  EXPECT_EQ(trail.positionCount(), 0);
  trail.SetEmitting(true);
  Frame();
  EXPECT_EQ(trail.positionCount(), 1);
  // Clear takes effect at once; no frame is stepped before the count is read.
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailTest, APooledTrailPutAwayNeverDrawsFromWhereItWas) {
  GameObject& obj = engine.world().CreateObject("Bullet");
  TrailRenderer& trail = obj.AddComponent<TrailRenderer>();
  trail.SetTime(1);
  trail.SetWidth(0.4f, 0.4f);
  trail.SetColors(Color::Red(), Color::Red());
  for (int i = 0; i < 4; ++i) {
    obj.transform().SetPosition({-2 + 0.3f * i, 0, 0});
    Frame();
  }
  ASSERT_GT(trail.positionCount(), 1);
  // Back to its pool and out again at once, far away.
  obj.SetActive(false);
  obj.SetActive(true);
  // No frame runs while the object is inactive, so the old points must go through the switch
  // itself. If they stayed, a strip from (-1.1, 0) to (2, 1) would cross x = 0 at about y = 0.35
  // and, being 0.2 wide to each side, paint the pixel checked at y = 0.5.
  obj.transform().SetPosition({2, 1, 0});
  Frame();
  EXPECT_EQ(trail.positionCount(), 1);
  EXPECT_EQ(AtWorld({0, 0.5f}), kBlack) << "no streak across the field";
}

}  // namespace
}  // namespace qm::test
