// When frames are drawn: a headless engine draws a step's frame only when
// its pixels are read, and once; a window's engine draws every step; a
// camera filling the screen is the only clear.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace qm::test {
namespace {

using DrawPolicyTest = RenderFixture;

TEST_F(DrawPolicyTest, HeadlessStepsDrawOnlyWhenTheirPixelsAreRead) {
  EXPECT_EQ(RenderSystem().drawPolicy(engine), DrawPolicy::WhenAsked) << "a headless engine's default";
  render->SetDrawPolicy(DrawPolicy::WhenAsked);
  SpriteRenderer& red = AddSprite("Red", {0, 0, 0});
  engine.StepFrames(5);
  EXPECT_EQ(render->framesDrawn(), 0);
  EXPECT_EQ(AtWorld({0.2f, 0.2f}), kRed) << "reading draws the owed frame";
  EXPECT_EQ(render->framesDrawn(), 1);
  EXPECT_EQ(AtWorld({-1.8f, 0.2f}), kBlack);
  EXPECT_EQ(render->lastStats().drawn, 1);
  EXPECT_EQ(render->framesDrawn(), 1) << "read again, the frame is not drawn again";

  // What a step changed shows at the next read, not before it is stepped.
  red.transform().SetPosition({-2, 0, 0});
  EXPECT_EQ(AtWorld({0.2f, 0.2f}), kRed) << "the frame of the last step";
  Frame();
  EXPECT_EQ(AtWorld({0.2f, 0.2f}), kBlack);
  EXPECT_EQ(AtWorld({-1.8f, 0.2f}), kRed);
  EXPECT_EQ(render->framesDrawn(), 2);
}

TEST_F(DrawPolicyTest, AWindowsEngineDrawsEveryStep) {
  Engine windowed(EngineConfig{.headless = false});
  RenderSystem& drawing = windowed.AddService(std::make_unique<RenderSystem>());
  EXPECT_EQ(drawing.drawPolicy(windowed), DrawPolicy::EveryFrame);
  windowed.StepFrames(3);
  EXPECT_EQ(drawing.framesDrawn(), 3);
  drawing.framebuffer();
  EXPECT_EQ(drawing.framesDrawn(), 3) << "nothing is owed after a drawn step";
}

TEST_F(DrawPolicyTest, ACameraFillingTheScreenIsTheOnlyClearAndAPartialOneStillGetsBlackAround) {
  render->SetDrawPolicy(DrawPolicy::EveryFrame);
  camera->SetBackgroundColor(Color::FromRgba8(10, 20, 30));
  Frame();
  EXPECT_EQ(fb().GetPixel(0, 0), (Rgba8{10, 20, 30, 255}));
  EXPECT_EQ(fb().GetPixel(99, 199), (Rgba8{10, 20, 30, 255}));
  camera->SetRect(Rect{0.5f, 0, 0.5f, 1});  // the right half of the screen
  Frame();
  EXPECT_EQ(fb().GetPixel(10, 100), kBlack) << "outside the camera the screen is cleared";
  EXPECT_EQ(fb().GetPixel(90, 100), (Rgba8{10, 20, 30, 255}));
}

}  // namespace
}  // namespace qm::test
