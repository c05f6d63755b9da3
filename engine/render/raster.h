// Software drawing primitives into a Framebuffer: textured quads with the
// sprite effects, blended rectangles, coverage masks (text) and thick line
// segments. Renderer components and the UI toolkit draw through these.
//
// Positions are screen pixels with the origin at the bottom-left corner and y
// up, like Camera screen points; pixel row r of the framebuffer covers
// y in [height - 1 - r, height - r). Blending is "over" on premultiplied colour.
#pragma once

#include "engine/core/math.h"
#include "engine/render/framebuffer.h"
#include "engine/render/texture.h"

namespace qm {

// p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2 Scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // (this * o)(p) = this(o(p)).
  Affine2 operator*(const Affine2& o) const;
  // Identity when singular.
  Affine2 Inverse() const;
  float Determinant() const { return a * d - b * c; }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 all four.
enum class FillOrigin { Bottom, Right, Top, Left };

struct FillSettings {
  FillMethod method = FillMethod::None;
  float amount = 1;  // 0..1 of the picture shown
  FillOrigin origin = FillOrigin::Bottom;
  bool clockwise = true;
};

// Effects of one draw; the defaults draw the texture unchanged.
struct QuadShading {
  Color tint = Color::White();        // multiplies colour and alpha
  float grayscale = 0;                // 0..1 toward the picture's luminance
  Color flashColor = Color::White();  // colour the picture is pushed toward...
  float flash = 0;                    // ...by this much, 0..1, keeping its shape
  float dissolve = 0;                 // 0..1 share of texels removed, in fixed 2x2-texel steps
  float clipBottom = 0;               // 0..1 of the picture hidden from its bottom edge up
  FillSettings fill;

  bool IsPlain() const;
};

struct TexturedQuad {
  const Texture* texture = nullptr;
  Rect source;            // texels; x, y is the top-left corner in the texture
  Affine2 toScreen;       // unit square (0..1, y up) to screen pixels
  Rect uv{0, 0, 1, 1};    // part of the source shown across the quad
  bool repeat = false;    // uv outside 0..1 wraps around the source
  QuadShading shading;
};

// Optional scissor in screen pixels; null draws anywhere on the framebuffer.
void DrawQuad(Framebuffer& fb, const TexturedQuad& quad, const Rect* clip = nullptr);

// A solid rectangle, blended.
void FillRectBlend(Framebuffer& fb, const Rect& rect, const Color& color, const Rect* clip = nullptr);

// An 8-bit coverage image (text glyphs) in `color`, its top-left corner at
// framebuffer pixel (left, topRow): text lays out in rows.
void DrawCoverage(Framebuffer& fb, const uint8_t* coverage, int width, int height, int stride, int left, int topRow,
                  const Color& color, const Rect* clip = nullptr);

// A vertex of a coloured, optionally textured triangle (lines and trails
// are strips of these). u and v cover the whole texture per unit and wrap.
struct MeshVertex {
  Vector2 position;  // screen pixels
  Color color = Color::White();
  float u = 0, v = 0;
};
// Shared edges of adjacent triangles are drawn once (top-left rule), so
// translucent strips show no seams.
void DrawTriangle(Framebuffer& fb, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                  const Texture* texture = nullptr, const Rect* clip = nullptr);

}  // namespace qm
