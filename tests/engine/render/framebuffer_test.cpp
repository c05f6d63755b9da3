// The pixel surface the backends show and screenshot.
#include "engine/render/framebuffer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/raster.h"

namespace qm {
namespace {

TEST(FramebufferTest, PixelsOutsideReadTransparentAndIgnoreWrites) {
  // Valid columns are 0 to 3 and rows 0 to 2, so x 4 and y 3 are the first positions past the
  // edges.
  Framebuffer fb(4, 3);
  fb.Clear(Rgba8{1, 2, 3, 255});
  fb.SetPixel(-1, 0, Rgba8{9, 9, 9, 9});
  fb.SetPixel(4, 0, Rgba8{9, 9, 9, 9});
  fb.SetPixel(0, 3, Rgba8{9, 9, 9, 9});
  EXPECT_EQ(fb.GetPixel(-1, 0), Rgba8{});
  EXPECT_EQ(fb.GetPixel(0, 3), Rgba8{});
  EXPECT_EQ(fb.GetPixel(3, 2), (Rgba8{1, 2, 3, 255}));
  // Starting at row -5 with height 6, only row 0 is left inside; the width of 10 is cut at column
  // 3.
  fb.FillRect(2, -5, 10, 6, Rgba8{7, 7, 7, 255});  // clipped to columns 2..3, row 0
  EXPECT_EQ(fb.GetPixel(2, 0), (Rgba8{7, 7, 7, 255}));
  EXPECT_EQ(fb.GetPixel(3, 0), (Rgba8{7, 7, 7, 255}));
  EXPECT_EQ(fb.GetPixel(2, 1), (Rgba8{1, 2, 3, 255}));
  EXPECT_EQ(fb.GetPixel(1, 0), (Rgba8{1, 2, 3, 255}));
  // Bytes per row: 4 pixels of 4 bytes.
  EXPECT_EQ(fb.pitch(), 16);
}

TEST(FramebufferTest, PngRoundTripKeepsEveryPixel) {
  // Width and height differ, and each channel varies in its own way, so swapped axes or channels
  // would show.
  Framebuffer fb(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) fb.SetPixel(x, y, Rgba8{uint8_t(x * 50), uint8_t(y * 60), uint8_t(x + y), uint8_t(255 - x)});
  const std::string path = (std::filesystem::temp_directory_path() / "qm_framebuffer_test.png").string();
  ASSERT_TRUE(fb.SavePng(path)) << fb.SavePng(path).error;
  Framebuffer back;
  ImageIoResult loaded = back.LoadPng(path);
  // Removed before the checks, so a failed load leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded) << loaded.error;
  ASSERT_EQ(back.width(), 5);
  ASSERT_EQ(back.height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.GetPixel(x, y), fb.GetPixel(x, y));
}

TEST(FramebufferTest, BadFilesReportThePathAndLeaveTheImage) {
  Framebuffer fb(2, 2);
  fb.Clear(Rgba8{5, 5, 5, 255});
  ImageIoResult load = fb.LoadPng("/no/such/file.png");
  EXPECT_FALSE(load);
  EXPECT_NE(load.error.find("/no/such/file.png"), std::string::npos);
  // A failed load must keep the old size and pixels.
  EXPECT_EQ(fb.width(), 2);
  EXPECT_EQ(fb.GetPixel(1, 1), (Rgba8{5, 5, 5, 255}));
  EXPECT_FALSE(fb.SavePng("/no/such/dir/out.png"));
  EXPECT_FALSE(Framebuffer().SavePng("/tmp/empty.png"));
}

TEST(RasterTest, QuadsAreScissoredAndSafeFarOffScreen) {
  Framebuffer fb(20, 20);
  fb.Clear(Rgba8{0, 0, 0, 255});
  Texture tex("t", 1, 1);
  tex.SetPixel(0, 0, Rgba8{255, 255, 255, 255});
  TexturedQuad q;
  q.texture = &tex;
  q.source = Rect{0, 0, 1, 1};
  // The right factor applies first: the unit square is scaled to 3e5, then moved, and spans -1e5
  // to 2e5 on both axes.
  q.toScreen = Affine2::Translate(-1e5f, -1e5f) * Affine2::Scale(3e5f, 3e5f);  // covers everything
  const Rect clip{5, 5, 10, 5};  // screen x 5..15, y 5..10
  DrawQuad(fb, q, &clip);
  int lit = 0;
  for (int row = 0; row < 20; ++row)
    for (int x = 0; x < 20; ++x) lit += fb.GetPixel(x, row).r == 255;
  // The clip is 10 by 5 pixels.
  EXPECT_EQ(lit, 50);
  // Screen y counts up from the bottom and framebuffer rows down from the top, so screen y 5 is
  // row 14. The clip's upper edge is exclusive: y 10, row 9, stays dark.
  EXPECT_EQ(fb.GetPixel(5, 20 - 1 - 5).r, 255);
  EXPECT_EQ(fb.GetPixel(4, 20 - 1 - 5).r, 0);
  EXPECT_EQ(fb.GetPixel(5, 20 - 1 - 10).r, 0);
  // Entirely off screen and degenerate quads draw nothing.
  q.toScreen = Affine2::Translate(1e6f, 0) * Affine2::Scale(5, 5);
  DrawQuad(fb, q);
  // A zero scale flattens the quad to a line, and such a map has no inverse.
  q.toScreen = Affine2::Scale(0, 10);
  DrawQuad(fb, q);
  // Row 19 is screen y 0, where the flattened quad would lie.
  EXPECT_EQ(fb.GetPixel(0, 19).r, 0);
}

TEST(RasterTest, AffineInverseUndoesTheMap) {
  // The middle factor is a pure rotation, as 0.6 and 0.8 squared add up to 1. The uneven scale of
  // 2 and 5 makes the order of the factors matter when inverting.
  const Affine2 m = Affine2::Translate(3, -2) * Affine2{0.6f, 0.8f, -0.8f, 0.6f, 0, 0} * Affine2::Scale(2, 5);
  const Affine2 back = m.Inverse();
  for (Vector2 p : {Vector2{0, 0}, Vector2{1, 2}, Vector2{-7, 4.5f}}) {
    Vector2 q = back.Apply(m.Apply(p));
    EXPECT_NEAR(q.x, p.x, 1e-4f);
    EXPECT_NEAR(q.y, p.y, 1e-4f);
  }
}

}  // namespace
}  // namespace qm
