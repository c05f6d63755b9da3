// Radial fills show exactly the swept sector of a picture, for every start,
// direction and amount, including sweeps just under and over half a turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/raster.h"

namespace qm {
namespace {

TEST(RasterFillTest, RadialFillsShowTheSweptSector) {
  constexpr int kSize = 101;
  // One colour, and two colours (one a shade off), which draw by different paths.
  Texture plain("white", 2, 1), shaded("whites", 2, 1);
  plain.SetPixel(0, 0, Rgba8{255, 255, 255, 255});
  plain.SetPixel(1, 0, Rgba8{255, 255, 255, 255});
  shaded.SetPixel(0, 0, Rgba8{255, 255, 255, 255});
  shaded.SetPixel(1, 0, Rgba8{255, 254, 255, 255});
  const float amounts[] = {0.001f, 0.1f, 0.2499f, 0.25f, 0.37f, 0.4999f, 0.5f, 0.5001f, 0.75f, 0.999f};
  for (const Texture* tex : {&plain, &shaded}) {
    for (FillOrigin origin : {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left}) {
      for (bool clockwise : {true, false}) {
        for (float amount : amounts) {
          SCOPED_TRACE(::testing::Message() << tex->name() << " origin " << int(origin)
                                            << (clockwise ? " clockwise " : " counter-clockwise ") << amount);
          Framebuffer fb(kSize, kSize);
          fb.Clear(Rgba8{0, 0, 0, 255});
          TexturedQuad q;
          q.texture = tex;
          q.source = Rect{0, 0, 2, 1};
          q.toScreen = Affine2::Scale(kSize, kSize);
          q.shading.fill = FillSettings{FillMethod::Radial360, amount, origin, clockwise};
          DrawQuad(fb, q);
          const double start[] = {-M_PI / 2, 0, M_PI / 2, M_PI};  // Bottom, Right, Top, Left
          const double from = start[int(origin)], sweep = amount * 2 * M_PI;
          int shown = 0, checked = 0;
          for (int row = 0; row < kSize; ++row)
            for (int x = 0; x < kSize; ++x) {
              const double dx = (x + 0.5) / kSize - 0.5, dy = (kSize - row - 0.5) / kSize - 0.5;
              const double angle = std::atan2(dy, dx);
              double swept = clockwise ? from - angle : angle - from;
              swept -= std::floor(swept / (2 * M_PI)) * 2 * M_PI;
              // Pixels on an edge may round either way.
              const double nearEdge = std::min({swept, 2 * M_PI - swept, std::fabs(swept - sweep)});
              if (nearEdge < 0.02 || std::hypot(dx, dy) < 0.02) continue;
              const bool want = swept < sweep;
              ++checked;
              shown += want;
              ASSERT_EQ(fb.GetPixel(x, row).r == 255, want) << "pixel " << x << ", row " << row;
            }
          EXPECT_NEAR(double(shown) / checked, amount, 0.05);
        }
      }
    }
  }
}

}  // namespace
}  // namespace qm
