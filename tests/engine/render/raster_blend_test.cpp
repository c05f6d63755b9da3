// Blending quads, panels and text over a framebuffer: every pixel must come
// out exactly as the one-pixel "over" on premultiplied bytes gives it,
// whatever the run length, tint or texel mix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/raster.h"

namespace qm {
namespace {

// Draws with the real rasteriser and compares each pixel with a slow, simple model of the same
// blend. Background and Texel make repeatable pseudo-random pixels, TintBytes turns a colour into
// premultiplied bytes, and Tinted followed by Over predicts the result from a copy of the
// framebuffer taken before drawing. The comparisons are exact, so the order of rounding in these
// helpers is part of the contract: tint first, then blend. Pixels outside the drawn shape are
// compared too and must keep their old value.
constexpr int kW = 300, kH = 6;

// round(x * y / 255), written independently of the renderer's own maths.
uint32_t Scale(uint32_t x, uint32_t y) { return (2 * x * y + 255) / 510; }

// Red sits in the lowest byte and alpha in the highest; Tinted, Over and FromWord depend on this
// layout.
uint32_t Word(Rgba8 p) { return uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24; }
Rgba8 FromWord(uint32_t w) { return Rgba8{uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)}; }

// Each channel is scaled and rounded by itself, alpha included, so the tint must already be
// premultiplied and in r, g, b, a order.
uint32_t Tinted(uint32_t c, const uint32_t tint[4]) {
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) out |= Scale((c >> (8 * i)) & 0xFF, tint[i]) << (8 * i);
  return out;
}

// Source over destination on packed words: a colour brighter than its
// alpha carries into the next channel, as the packed blend always has.
Rgba8 Over(Rgba8 d, uint32_t src) {
  // While no colour exceeds its alpha, a channel's sum is at most a + (255 - a) = 255, so the
  // single addition at the end cannot carry. A clear source returns early and an opaque one
  // replaces the pixel, both without arithmetic.
  const uint32_t a = src >> 24;
  if (a == 0) return d;
  if (a == 255) return FromWord(src);
  const uint32_t dw = Word(d);
  uint32_t kept = 0;
  for (int i = 0; i < 4; ++i) kept |= Scale((dw >> (8 * i)) & 0xFF, 255 - a) << (8 * i);
  return FromWord(src + kept);
}

// Advances the caller's seed and returns its upper 24 bits, as the low bits of such a generator
// repeat quickly. The top byte of the result is therefore zero.
uint32_t Mix(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// Clear, opaque, translucent and a few past-alpha (glowing) texels.
Rgba8 Texel(uint32_t& seed, bool allowGlow) {
  // Kinds 0 and 1 are clear, 2 and 3 opaque, and 4 to 7 translucent with alpha from 1 to 254.
  const uint32_t kind = Mix(seed) % 8;
  if (kind < 2) return {};
  const uint8_t a = kind < 4 ? 255 : uint8_t(1 + Mix(seed) % 254);
  auto channel = [&](uint32_t v) { return uint8_t(v % (a + 1u)); };
  // A braced list is evaluated from left to right, so the three draws from the seed come in the
  // same order with any compiler.
  Rgba8 p{channel(Mix(seed)), channel(Mix(seed)), channel(Mix(seed)), a};
  // Red goes halfway from alpha to 255: with alpha 101 it becomes 178, which still fits a byte.
  if (allowGlow && kind == 7) p.r = uint8_t(a + (255 - a) / 2);
  return p;
}

// Mix leaves the top byte empty, so the or-ed bit gives each pixel an alpha of exactly 128. The
// fixed seed makes each call return the same picture.
Framebuffer Background() {
  Framebuffer fb(kW, kH);
  uint32_t seed = 7;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) fb.SetPixel(x, y, FromWord(Mix(seed) | 0x80000000u));
  return fb;
}

// Clamps first and then rounds to nearest, so 0.5 becomes 128.
int ToByte(float v) { return int(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f); }

struct TintCase {
  const char* name;
  Color color;
};
const TintCase kTints[] = {
    {"white", Color::White()},
    {"faded white", Color{1, 1, 1, 0.5f}},
    {"red", Color{1, 0.2f, 0.1f, 1}},
    {"translucent blue", Color{0.1f, 0.3f, 0.9f, 0.6f}},
};

// Colour is multiplied by alpha before it is rounded to a byte. For the translucent blue, 0.9 *
// 0.6 gives 138 and alpha 0.6 gives 153.
void TintBytes(const Color& c, uint32_t out[4]) {
  const float a = std::min(1.0f, std::max(0.0f, c.a));
  out[0] = uint32_t(ToByte(c.r * a));
  out[1] = uint32_t(ToByte(c.g * a));
  out[2] = uint32_t(ToByte(c.b * a));
  out[3] = uint32_t(ToByte(a));
}

TEST(RasterBlendTest, QuadsBlendEachPixelLikeOnePixelOver) {
  // Runs shorter than, equal to and across the blender's pieces, at odd starts.
  struct Run {
    int left, width;
  };
  // The last run spans 10 to 300 and so ends exactly at the framebuffer's right edge.
  const Run runs[] = {{3, 1}, {4, 2}, {5, 3}, {1, 128}, {7, 129}, {0, 257}, {10, 290}};
  for (bool uniform : {false, true}) {
    for (const TintCase& tc : kTints) {
      for (const Run& run : runs) {
        SCOPED_TRACE(::testing::Message() << tc.name << " run " << run.left << "+" << run.width << (uniform ? " uniform" : ""));
        // The texture is as wide as the run and as high as the quad, so one texel falls on one
        // pixel and the expected texel is found by subtracting the quad's corner.
        Texture tex("t", run.width, 4);
        uint32_t seed = uint32_t(run.width * 31 + run.left);
        // The uniform pass fills the texture with this one texel, the other pass draws a new one
        // per position; both must match the same model.
        const Rgba8 one = Texel(seed, true);
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < run.width; ++x) tex.SetPixel(x, y, uniform ? one : Texel(seed, true));
        Framebuffer fb = Background();
        const Framebuffer before = fb;
        TexturedQuad q;
        q.texture = &tex;
        q.source = Rect{0, 0, float(run.width), 4};
        q.toScreen = Affine2::Translate(float(run.left), 1) * Affine2::Scale(float(run.width), 4);  // rows 1..4
        q.shading.tint = tc.color;
        DrawQuad(fb, q);
        uint32_t tint[4];
        TintBytes(tc.color, tint);
        for (int row = 0; row < kH; ++row)
          for (int x = 0; x < kW; ++x) {
            Rgba8 want = before.GetPixel(x, row);
            if (row >= 1 && row <= 4 && x >= run.left && x < run.left + run.width)
              want = Over(want, Tinted(Word(tex.GetPixel(x - run.left, row - 1)), tint));
            ASSERT_EQ(fb.GetPixel(x, row), want) << "pixel " << x << ", row " << row;
          }
      }
    }
  }
}

TEST(RasterBlendTest, TurnedAndScaledQuadsBlendTheTexelEachPixelSamples) {
  // Which texel a pixel samples depends on the geometry alone: an opaque
  // copy whose red and green name each texel's column and row shows it.
  constexpr int kTexW = 40, kTexH = 30, kSize = 96;
  // Columns up to 39 and rows up to 29 fit in a byte, so the colours carry them without loss.
  Texture tex("t", kTexW, kTexH), where("where", kTexW, kTexH);
  uint32_t seed = 11;
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x) {
      tex.SetPixel(x, y, Texel(seed, true));
      where.SetPixel(x, y, Rgba8{uint8_t(x), uint8_t(y), 0, 255});
    }
  struct Pose {
    const char* name;
    float degrees, scaleX, scaleY;
  };
  const Pose poses[] = {{"turned", 30, 1.4f, 1.1f}, {"turned back", -75, 0.8f, 1.9f}, {"shrunk", 0, 0.45f, 0.6f},
                        {"stretched", 0, 2.3f, 1.7f}, {"mirrored", 180, 1.2f, 1.2f}};
  for (const Pose& pose : poses) {
    for (const TintCase& tc : kTints) {
      SCOPED_TRACE(::testing::Message() << pose.name << ", " << tc.name);
      const float rad = pose.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
      const float w = kTexW * pose.scaleX, h = kTexH * pose.scaleY;
      // The quad's centre at the framebuffer's, turned about it.
      const Affine2 toScreen = Affine2{cs, sn, -sn, cs, kSize / 2.f, kSize / 2.f} * Affine2::Translate(-w / 2, -h / 2) * Affine2::Scale(w, h);
      TexturedQuad q;
      q.source = Rect{0, 0, float(kTexW), float(kTexH)};
      q.toScreen = toScreen;
      q.texture = &where;
      Framebuffer map(kSize, kSize);
      // The map is drawn before the tint is set, since a tint would scale the column and row
      // numbers stored in red and green.
      DrawQuad(map, q);
      Framebuffer fb(kSize, kSize);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) fb.SetPixel(x, y, FromWord(Mix(seed) | 0x80000000u));
      const Framebuffer before = fb;
      q.texture = &tex;
      q.shading.tint = tc.color;
      DrawQuad(fb, q);
      uint32_t tint[4];
      TintBytes(tc.color, tint);
      int covered = 0;
      for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x) {
          const Rgba8 at = map.GetPixel(x, row);
          Rgba8 want = before.GetPixel(x, row);
          // Full alpha marks the pixels the quad reached; elsewhere the background must be
          // untouched.
          if (at.a == 255) {
            ++covered;
            want = Over(want, Tinted(Word(tex.GetPixel(at.r, at.g)), tint));
          }
          ASSERT_EQ(fb.GetPixel(x, row), want) << "pixel " << x << ", row " << row;
        }
      // Without this, a quad that drew nothing would pass. The shrunk pose is 18 by 18 pixels, 324
      // in all, and must cover more than 291.
      EXPECT_GT(covered, int(0.9f * w * h)) << "the quad drew too little to show anything";
    }
  }
}

TEST(RasterBlendTest, TextAndPanelsBlendTheirColourAtEachCoverage) {
  for (const TintCase& tc : kTints) {
    SCOPED_TRACE(tc.name);
    uint32_t tint[4];
    TintBytes(tc.color, tint);
    const uint32_t colour = tint[0] | tint[1] << 8 | tint[2] << 16 | tint[3] << 24;
    // Every coverage level, in a run across the blender's pieces.
    std::vector<uint8_t> coverage(2 * 260);
    for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = uint8_t(i % 2 ? 255 - i % 256 : i % 256);
    Framebuffer fb = Background();
    const Framebuffer before = fb;
    // The coverage starts at x = 5 and row 1, so it fills x 5 to 264 on two rows.
    DrawCoverage(fb, coverage.data(), 260, 2, 260, 5, 1, tc.color);
    for (int row = 1; row <= 2; ++row)
      for (int x = 0; x < kW; ++x) {
        Rgba8 want = before.GetPixel(x, row);
        if (x >= 5 && x < 265) {
          const uint32_t cov = coverage[size_t(row - 1) * 260 + size_t(x - 5)];
          // The colour is premultiplied, so coverage has to scale all four channels alike: alpha
          // 153 at coverage 128 becomes 77.
          const uint32_t all[4] = {cov, cov, cov, cov};
          want = Over(want, Tinted(colour, all));
        }
        ASSERT_EQ(fb.GetPixel(x, row), want) << "text pixel " << x << ", row " << row;
      }
    // A blended panel: screen x 2..203, the bottom two rows.
    fb = Background();
    // Background() gives the same pixels again, so the earlier copy still serves as the reference.
    // The rectangle counts y from the bottom, which puts y 0 to 2 on rows 4 and 5.
    FillRectBlend(fb, Rect{2, 0, 201, 2}, tc.color);
    for (int row = 0; row < kH; ++row)
      for (int x = 0; x < kW; ++x) {
        Rgba8 want = before.GetPixel(x, row);
        if (row >= kH - 2 && x >= 2 && x < 203) want = Over(want, colour);
        ASSERT_EQ(fb.GetPixel(x, row), want) << "panel pixel " << x << ", row " << row;
      }
  }
}

}  // namespace
}  // namespace qm
