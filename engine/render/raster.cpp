#include "engine/render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/pixel_span.h"

namespace qm {

Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
          b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-12f) return {};
  float id = 1.0f / det;
  Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

bool QuadShading::IsPlain() const {
  return grayscale <= 0 && flash <= 0 && dissolve <= 0 && clipBottom <= 0 && fill.method == FillMethod::None;
}

// The per-pixel helpers below must inline into the row loops.
#define QM_INLINE inline __attribute__((always_inline))

namespace {

// Float to int rounding without libm calls (the frame loop does this per row
// and per pixel), saturated so far-off geometry cannot overflow.
inline float Saturate(float v) { return v < -1e9f ? -1e9f : (v > 1e9f ? 1e9f : v); }
inline int FloorToInt(float v) {
  v = Saturate(v);
  const int i = static_cast<int>(v);
  return i - (v < static_cast<float>(i));
}
inline int CeilToInt(float v) {
  v = Saturate(v);
  const int i = static_cast<int>(v);
  return i + (v > static_cast<float>(i));
}

using pixel_span::Pack;
using pixel_span::ScalePacked;
using pixel_span::Unpack;

// round(a * b / 255) for bytes, exactly.
QM_INLINE int Mul255(int a, int b) {
  int t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

QM_INLINE void BlendOver(Rgba8& d, int r, int g, int b, int a) {
  if (a <= 0) return;
  if (a >= 255) {
    d = Rgba8{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
    return;
  }
  int inv = 255 - a;
  d.r = static_cast<uint8_t>(r + Mul255(d.r, inv));
  d.g = static_cast<uint8_t>(g + Mul255(d.g, inv));
  d.b = static_cast<uint8_t>(b + Mul255(d.b, inv));
  d.a = static_cast<uint8_t>(a + Mul255(d.a, inv));
}

inline int ToByte(float v) { return static_cast<int>(mathf::Clamp01(v) * 255.0f + 0.5f); }

// Premultiplied tint as bytes.
struct Tint {
  int r, g, b, a;
  bool white;
  explicit Tint(const Color& c) {
    float a01 = mathf::Clamp01(c.a);
    r = ToByte(c.r * a01);
    g = ToByte(c.g * a01);
    b = ToByte(c.b * a01);
    a = ToByte(a01);
    white = r == 255 && g == 255 && b == 255 && a == 255;
  }
};

// Columns [x0, x1) and rows [r0, r1) of the framebuffer a draw may touch.
struct PixelBox {
  int x0, x1, r0, r1;
  bool Empty() const { return x0 >= x1 || r0 >= r1; }
};

PixelBox ClipBox(const Framebuffer& fb, const Rect* clip) {
  PixelBox box{0, fb.width(), 0, fb.height()};
  if (clip) {
    const float h = static_cast<float>(fb.height());
    // A pixel belongs to the clip when its centre does.
    box.x0 = std::max(box.x0, CeilToInt(clip->xMin() - 0.5f));
    box.x1 = std::min(box.x1, CeilToInt(clip->xMax() - 0.5f));
    box.r0 = std::max(box.r0, FloorToInt(h - 0.5f - clip->yMax()) + 1);
    box.r1 = std::min(box.r1, FloorToInt(h - 0.5f - clip->yMin()) + 1);
  }
  return box;
}

// Pixels whose centres lie inside the screen-space box [minX, maxX] x [minY, maxY].
PixelBox Intersect(PixelBox box, const Framebuffer& fb, float minX, float maxX, float minY, float maxY) {
  const float h = static_cast<float>(fb.height());
  box.x0 = std::max(box.x0, FloorToInt(minX - 0.5f));
  box.x1 = std::min(box.x1, CeilToInt(maxX + 0.5f));
  box.r0 = std::max(box.r0, FloorToInt(h - maxY - 0.5f));
  box.r1 = std::min(box.r1, CeilToInt(h - minY + 0.5f));
  return box;
}

// Columns where start + step * x lies in [0, 1).
void SolveUnitRange(float start, float step, int& lo, int& hi) {
  if (std::fabs(step) < 1e-12f) {
    if (!(start >= 0 && start < 1)) hi = lo;
    return;
  }
  int a, b;
  if (step > 0) {
    a = CeilToInt(-start / step);
    b = CeilToInt((1 - start) / step);
  } else {
    a = FloorToInt((1 - start) / step) + 1;
    b = FloorToInt(-start / step) + 1;
  }
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

inline float Frac(float v) { return v - static_cast<float>(FloorToInt(v)); }

// The angle a radial fill starts from.
float RadialStart(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Bottom: return -kPi / 2;
    case FillOrigin::Right: return 0;
    case FillOrigin::Top: return kPi / 2;
    case FillOrigin::Left: return kPi;
  }
  return 0;
}

bool FillVisible(const FillSettings& fill, float s, float t) {
  if (fill.amount >= 1) return true;
  if (fill.amount <= 0) return false;
  switch (fill.method) {
    case FillMethod::None:
      return true;
    case FillMethod::Horizontal:
      return fill.origin == FillOrigin::Right ? s >= 1 - fill.amount : s < fill.amount;
    case FillMethod::Vertical:
      return fill.origin == FillOrigin::Top ? t >= 1 - fill.amount : t < fill.amount;
    case FillMethod::Radial360: {
      float angle = std::atan2(t - 0.5f, s - 0.5f);
      const float start = RadialStart(fill.origin);
      float swept = fill.clockwise ? start - angle : angle - start;
      swept = swept - std::floor(swept / (2 * kPi)) * (2 * kPi);
      return swept < fill.amount * 2 * kPi;
    }
  }
  return true;
}

// A radial fill decides most pixels by the side of the fill's two edges they
// lie on, in double precision; only those within a hair of an edge or at
// the centre take the angle, so each pixel gets the answer FillVisible gives.
struct RadialSector {
  bool active = false;
  bool mirrored = false;  // clockwise fills sweep the mirror image
  bool wide = false;      // more than half the circle
  double startX = 0, startY = 0, endX = 0, endY = 0;

  explicit RadialSector(const FillSettings& fill) {
    if (fill.method != FillMethod::Radial360 || fill.amount <= 0 || fill.amount >= 1) return;
    const float start = RadialStart(fill.origin);
    const double from = fill.clockwise ? -double(start) : double(start);
    const double swept = double(fill.amount * 2 * kPi);
    active = true;
    mirrored = fill.clockwise;
    wide = swept > 3.14159265358979323846;
    startX = std::cos(from);
    startY = std::sin(from);
    endX = std::cos(from + swept);
    endY = std::sin(from + swept);
  }

  bool Visible(const FillSettings& fill, float s, float t) const {
    const double dx = s - 0.5f, dy = mirrored ? -(t - 0.5f) : t - 0.5f;
    const double fromStart = startX * dy - startY * dx, fromEnd = endX * dy - endY * dx;
    const double margin = 1e-4 * (std::fabs(dx) + std::fabs(dy));
    if (!(margin > 0) || std::fabs(fromStart) <= margin || std::fabs(fromEnd) <= margin) return FillVisible(fill, s, t);
    return wide ? !(fromEnd > 0 && fromStart < 0) : (fromStart > 0 && fromEnd < 0);
  }
};

// Fixed pattern of 16 levels per 2x2 texel block for the stepped dissolve.
inline int DissolveLevel(int tx, int ty) {
  uint32_t h = static_cast<uint32_t>(tx >> 1) * 0x9E3779B1u ^ static_cast<uint32_t>(ty >> 1) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 13;
  return static_cast<int>(h & 15u);
}

}  // namespace

namespace {

// Per-draw constants of the shading pipeline, in bytes.
struct Shader {
  Tint tint;
  uint32_t gray, flash;
  uint32_t flashRgb;  // packed, alpha byte 0
  int dissolveLevels;
  float clipBottom;
  FillSettings fill;
  RadialSector radial;
  bool effects;  // anything beyond tint

  explicit Shader(const QuadShading& sh) : tint(sh.tint), radial(sh.fill) {
    gray = static_cast<uint32_t>(ToByte(sh.grayscale));
    flash = static_cast<uint32_t>(ToByte(sh.flash));
    flashRgb = static_cast<uint32_t>(ToByte(sh.flashColor.r)) | static_cast<uint32_t>(ToByte(sh.flashColor.g)) << 8 |
               static_cast<uint32_t>(ToByte(sh.flashColor.b)) << 16;
    dissolveLevels = CeilToInt(mathf::Clamp01(sh.dissolve) * 16.0f - 1e-4f);
    clipBottom = sh.clipBottom;
    fill = sh.fill;
    effects = !sh.IsPlain();
  }
  const uint8_t bytes[4] = {static_cast<uint8_t>(tint.r), static_cast<uint8_t>(tint.g), static_cast<uint8_t>(tint.b),
                            static_cast<uint8_t>(tint.a)};

  bool FillShows(float s, float t) const { return radial.active ? radial.Visible(fill, s, t) : FillVisible(fill, s, t); }
  // Whether a bottom clip or a fill hides the quad at s, t.
  QM_INLINE bool Hidden(float s, float t) const { return t < clipBottom || (fill.method != FillMethod::None && !FillShows(s, t)); }
  // A texel as drawn: clear (leaving its pixel alone) when hidden, else greyed and flashed.
  QM_INLINE uint32_t Shade(uint32_t c, float s, float t, int tx, int ty) const {
    if ((c >> 24) == 0 || Hidden(s, t) || (dissolveLevels > 0 && DissolveLevel(tx, ty) < dissolveLevels)) return 0;
    return gray > 0 || flash > 0 ? Effects(c) : c;
  }

  QM_INLINE uint32_t Tinted(uint32_t c) const { return tint.white ? c : pixel_span::TintPacked(c, bytes); }

  // Blends gathered colours with the tint; a clear colour leaves its pixel.
  QM_INLINE bool Blend(Rgba8* dst, const uint32_t* colours, int n) const {
    return pixel_span::Blend(dst, colours, n, bytes, tint.white);
  }
  template <class Fetch>
  QM_INLINE bool BlendFetched(Rgba8* dst, int n, const Fetch& fetch) const {
    return pixel_span::BlendFetched(dst, n, fetch, bytes, tint.white);
  }

  // Grey and flash on a premultiplied texel, as blends of packed words.
  // Each term is at most the texel's alpha share, so no channel can pass
  // the alpha; the alpha itself stays.
  QM_INLINE uint32_t Effects(uint32_t c) const {
    const uint32_t alpha = c & 0xFF000000u;
    if (gray > 0) {
      const uint32_t l = ((77u * (c & 0xFF)) + 150u * ((c >> 8) & 0xFF) + 29u * ((c >> 16) & 0xFF)) >> 8;
      c = ((ScalePacked(c, 255u - gray) + ScalePacked(l * 0x010101u, gray)) & 0x00FFFFFFu) | alpha;
    }
    if (flash > 0) {
      const uint32_t target = ScalePacked(flashRgb, c >> 24);  // the flash colour at this coverage
      c = ((ScalePacked(c, 255u - flash) + ScalePacked(target, flash)) & 0x00FFFFFFu) | alpha;
    }
    return c;
  }
};

// Where one row of a quad samples: columns [lo, hi), texel coordinates in
// 16.16 fixed point at lo and their change per column, and the quad's s, t.
struct RowSpan {
  int lo, hi;
  int64_t fx, fy, dfx, dfy;
  float s, t, ds, dt;
};

// Colours are gathered a piece of a row at a time, then blended together.
constexpr int kSpanChunk = 128;
// How far ahead of the row being drawn its framebuffer rows are fetched.
constexpr int kRowsAhead = 4;
constexpr int kPrefetchWidth = 256;

template <bool kEffects>
bool ShadeRow(Rgba8* dst, const RowSpan& span, const Rgba8* texels, int texW, int x0, int x1, int y0, int y1, const Shader& sh) {
  int64_t fx = span.fx, fy = span.fy;
  uint32_t colours[kSpanChunk];
  // Unrotated rows whose ends sample inside the picture need no clamping
  // between them (the texel column is monotonic in x): the common case.
  const int64_t lastX = fx + span.dfx * (span.hi - 1 - span.lo);
  const int rowY = static_cast<int>(fy >> 16);
  const bool masked = kEffects && (sh.clipBottom > 0 || sh.fill.method != FillMethod::None || sh.dissolveLevels > 0);
  Rgba8* out = dst + span.lo;
  const int n = span.hi - span.lo;
  const int64_t dfx = span.dfx, dfy = span.dfy;
  if (!masked && dfy == 0) {
    // One texel row; its columns need clamping only when an end strays past the picture.
    const Rgba8* row = texels + static_cast<size_t>(std::clamp(rowY, y0, y1)) * texW;
    const bool inside = (fx >> 16) >= x0 && (fx >> 16) <= x1 && (lastX >> 16) >= x0 && (lastX >> 16) <= x1;
    auto texel = [&](int column) {
      uint32_t c = Pack(row[column]);
      if constexpr (kEffects) {
        if ((c >> 24) != 0) c = sh.Effects(c);
      }
      return c;
    };
    if (inside) return sh.BlendFetched(out, n, [&](int i) { return texel(static_cast<int>((fx + dfx * i) >> 16)); });
    return sh.BlendFetched(out, n, [&](int i) { return texel(std::clamp(static_cast<int>((fx + dfx * i) >> 16), x0, x1)); });
  }
  if constexpr (!kEffects) {
    // A rotated row whose ends sample inside the picture stays inside between them.
    const int64_t lastY = fy + dfy * (n - 1);
    if ((fx >> 16) >= x0 && (fx >> 16) <= x1 && (lastX >> 16) >= x0 && (lastX >> 16) <= x1 && (fy >> 16) >= y0 &&
        (fy >> 16) <= y1 && (lastY >> 16) >= y0 && (lastY >> 16) <= y1) {
      sh.BlendFetched(out, n, [&](int i) {
        return Pack(texels[static_cast<size_t>((fy + dfy * i) >> 16) * texW + static_cast<size_t>((fx + dfx * i) >> 16)]);
      });
      return false;
    }
  }
  float s = span.s, t = span.t;
  for (int x = span.lo; x < span.hi; x += kSpanChunk) {
    const int count = std::min(kSpanChunk, span.hi - x);
    for (int i = 0; i < count; ++i, fx += span.dfx, fy += span.dfy, s += span.ds, t += span.dt) {
      const int tx = std::clamp(static_cast<int>(fx >> 16), x0, x1);
      const int ty = std::clamp(static_cast<int>(fy >> 16), y0, y1);
      const uint32_t c = Pack(texels[static_cast<size_t>(ty) * texW + tx]);
      colours[i] = kEffects ? sh.Shade(c, s, t, tx, ty) : c;
    }
    sh.Blend(dst + x, colours, count);
  }
  return false;
}

// Asks the cache for the texels the next framebuffer row of an unrotated
// quad samples while this one draws: a scaled sprite's rows lie a texture
// row or more apart, so the hardware cannot guess them. Only a hint.
void PrefetchNextRow(const RowSpan& span, int64_t rowStepFy, const Rgba8* texels, int texW, int x0, int x1, int y0, int y1) {
  const int y = static_cast<int>((span.fy + rowStepFy) >> 16);
  if (y < y0 || y > y1 || y == static_cast<int>(span.fy >> 16)) return;
  int from = static_cast<int>(span.fx >> 16), to = static_cast<int>((span.fx + span.dfx * (span.hi - 1 - span.lo)) >> 16);
  if (from > to) std::swap(from, to);
  from = std::clamp(from, x0, x1);
  to = std::clamp(to, x0, x1);
  const char* first = reinterpret_cast<const char*>(texels + static_cast<size_t>(y) * texW + from);
  const char* last = reinterpret_cast<const char*>(texels + static_cast<size_t>(y) * texW + to);
  for (const char* p = first; p <= last; p += 64) __builtin_prefetch(p);
  __builtin_prefetch(last);
}

// One colour (before the tint) where a fill or clip shows the quad, stepped
// along the row as the texel path steps it.
void MaskedConstantRow(Rgba8* dst, const RowSpan& span, const Shader& sh, uint32_t colour) {
  uint32_t colours[kSpanChunk];
  float s = span.s, t = span.t;
  for (int x = span.lo; x < span.hi; x += kSpanChunk) {
    const int n = std::min(kSpanChunk, span.hi - x);
    for (int i = 0; i < n; ++i, s += span.ds, t += span.dt)
      colours[i] = sh.Hidden(s, t) ? 0 : colour;
    sh.Blend(dst + x, colours, n);
  }
}

// A picture of one colour (a plain square stretched into a panel) blends
// that colour: every pixel would sample it anyway. Small sources only, so
// the look costs less than the draw.
bool UniformSource(const Rgba8* texels, int texW, int x0, int x1, int y0, int y1, uint32_t& colour) {
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > 1024) return false;
  colour = Pack(texels[static_cast<size_t>(y0) * texW + x0]);
  for (int y = y0; y <= y1; ++y) {
    const Rgba8* row = texels + static_cast<size_t>(y) * texW;
    for (int x = x0; x <= x1; ++x)
      if (Pack(row[x]) != colour) return false;
  }
  return true;
}

}  // namespace

void DrawQuad(Framebuffer& fb, const TexturedQuad& q, const Rect* clip) {
  if (!q.texture || q.texture->width() == 0 || q.texture->height() == 0) return;
  if (q.source.width <= 0 || q.source.height <= 0) return;
  const Shader sh(q.shading);
  if (sh.tint.a == 0) return;
  const Affine2& m = q.toScreen;
  if (std::fabs(m.Determinant()) < 1e-9f) return;

  Vector2 corners[4] = {m.Apply({0, 0}), m.Apply({1, 0}), m.Apply({0, 1}), m.Apply({1, 1})};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vector2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  PixelBox box = Intersect(ClipBox(fb, clip), fb, minX, maxX, minY, maxY);
  if (box.Empty()) return;

  const Affine2 inv = m.Inverse();
  const Texture& tex = *q.texture;
  const Rgba8* texels = tex.data();
  const int texW = tex.width();
  const int srcX0 = std::clamp(FloorToInt(q.source.x), 0, texW - 1);
  const int srcY0 = std::clamp(FloorToInt(q.source.y), 0, tex.height() - 1);
  const int srcX1 = std::clamp(CeilToInt(q.source.x + q.source.width) - 1, srcX0, texW - 1);
  const int srcY1 = std::clamp(CeilToInt(q.source.y + q.source.height) - 1, srcY0, tex.height() - 1);
  const float fbH = static_cast<float>(fb.height());

  // Texel coordinates are linear in s and t, so in the column: step them in fixed point.
  const float kx = q.uv.width * q.source.width, ky = -q.uv.height * q.source.height;
  const float bx = q.source.x + q.uv.x * q.source.width, by = q.source.y + (1.0f - q.uv.y) * q.source.height;
  auto fixed = [](float v) { return static_cast<int64_t>(Saturate(v) * 65536.0f); };
  const bool axisAligned = std::fabs(inv.b) < 1e-12f && std::fabs(inv.c) < 1e-12f;
  const int64_t rowStepFy = fixed(-inv.d * ky);  // one framebuffer row down
  // Unrotated quads share one column range for every row.
  int alignedLo = box.x0, alignedHi = box.x1;
  if (axisAligned) SolveUnitRange(inv.a * 0.5f + inv.tx, inv.a, alignedLo, alignedHi);

  // One-colour pictures skip the texels; a fill or a clip still picks
  // pixels one by one (the dissolve's pattern follows the texels).
  const bool masked = sh.clipBottom > 0 || sh.fill.method != FillMethod::None || sh.dissolveLevels > 0;
  uint32_t uniform = 0;
  const bool isUniform = sh.dissolveLevels <= 0 &&
                         (box.x1 - box.x0) * (box.r1 - box.r0) >= (srcX1 - srcX0 + 1) * (srcY1 - srcY0 + 1) &&
                         UniformSource(texels, texW, srcX0, srcX1, srcY0, srcY1, uniform);
  if (isUniform && (uniform >> 24) != 0 && sh.effects) uniform = sh.Effects(uniform);
  const uint32_t uniformTinted = sh.Tinted(uniform);

  // A stretched picture samples each texel row for several screen rows: a
  // row that came out opaque is copied to the next that samples the same.
  struct DrawnRow {
    const Rgba8* pixels = nullptr;
    int lo = 0, hi = 0;
    int64_t fx = 0, fy = 0, dfx = 0;
  } opaqueRow;

  // Wide rows stream well enough on their own.
  const bool prefetch = box.x1 - box.x0 <= kPrefetchWidth;
  if (prefetch)
    for (int row = box.r0; row < std::min(box.r1, box.r0 + kRowsAhead); ++row) pixel_span::PrefetchRow(fb.Row(row), box.x0, box.x1);
  for (int row = box.r0; row < box.r1; ++row) {
    if (prefetch && row + kRowsAhead < box.r1) pixel_span::PrefetchRow(fb.Row(row + kRowsAhead), box.x0, box.x1);
    const float sy = fbH - static_cast<float>(row) - 0.5f;
    // s and t of the quad at column 0's centre, and their change per column.
    const float s0 = inv.a * 0.5f + inv.c * sy + inv.tx;
    const float t0 = inv.b * 0.5f + inv.d * sy + inv.ty;
    RowSpan span;
    if (axisAligned) {
      if (!(t0 >= 0 && t0 < 1)) continue;
      span.lo = alignedLo;
      span.hi = alignedHi;
    } else {
      span.lo = box.x0;
      span.hi = box.x1;
      SolveUnitRange(s0, inv.a, span.lo, span.hi);
      SolveUnitRange(t0, inv.b, span.lo, span.hi);
    }
    if (span.lo >= span.hi) continue;
    span.s = s0 + inv.a * span.lo;
    span.t = t0 + inv.b * span.lo;
    span.ds = inv.a;
    span.dt = inv.b;
    Rgba8* dst = fb.Row(row);
    if (isUniform) {
      if (masked) MaskedConstantRow(dst, span, sh, uniform);
      else pixel_span::BlendConstant(dst + span.lo, span.hi - span.lo, uniformTinted);
      continue;
    }

    if (!q.repeat) {
      span.fx = fixed(bx + span.s * kx);
      span.fy = fixed(by + span.t * ky);
      span.dfx = fixed(inv.a * kx);
      span.dfy = fixed(inv.b * ky);
      if (prefetch && span.dfy == 0) PrefetchNextRow(span, rowStepFy, texels, texW, srcX0, srcX1, srcY0, srcY1);
      if (sh.effects) {
        ShadeRow<true>(dst, span, texels, texW, srcX0, srcX1, srcY0, srcY1, sh);
        continue;
      }
      if (span.dfy == 0 && opaqueRow.pixels && opaqueRow.lo == span.lo && opaqueRow.hi == span.hi && opaqueRow.fx == span.fx &&
          opaqueRow.fy >> 16 == span.fy >> 16 && opaqueRow.dfx == span.dfx) {
        std::memcpy(static_cast<void*>(dst + span.lo), opaqueRow.pixels + span.lo, sizeof(Rgba8) * size_t(span.hi - span.lo));
        continue;
      }
      opaqueRow.pixels = nullptr;
      if (ShadeRow<false>(dst, span, texels, texW, srcX0, srcX1, srcY0, srcY1, sh))
        opaqueRow = DrawnRow{dst, span.lo, span.hi, span.fx, span.fy, span.dfx};
      continue;
    }

    // Repeating pictures wrap per pixel.
    uint32_t colours[kSpanChunk];
    float s = span.s, t = span.t;
    for (int x = span.lo; x < span.hi; x += kSpanChunk) {
      const int n = std::min(kSpanChunk, span.hi - x);
      for (int i = 0; i < n; ++i, s += span.ds, t += span.dt) {
        const float u = Frac(q.uv.x + s * q.uv.width), v = Frac(q.uv.y + t * q.uv.height);
        const int tx = std::clamp(FloorToInt(q.source.x + u * q.source.width), srcX0, srcX1);
        const int ty = std::clamp(FloorToInt(q.source.y + (1 - v) * q.source.height), srcY0, srcY1);
        colours[i] = sh.Shade(Pack(texels[static_cast<size_t>(ty) * texW + tx]), s, t, tx, ty);
      }
      sh.Blend(dst + x, colours, n);
    }
  }
}

void FillRectBlend(Framebuffer& fb, const Rect& rect, const Color& color, const Rect* clip) {
  const Tint tint(color);
  if (tint.a == 0) return;
  PixelBox box = ClipBox(fb, clip);
  PixelBox inside = ClipBox(fb, &rect);
  box.x0 = std::max(box.x0, inside.x0);
  box.x1 = std::min(box.x1, inside.x1);
  box.r0 = std::max(box.r0, inside.r0);
  box.r1 = std::min(box.r1, inside.r1);
  const uint32_t colour = Pack(Rgba8{static_cast<uint8_t>(tint.r), static_cast<uint8_t>(tint.g), static_cast<uint8_t>(tint.b),
                                      static_cast<uint8_t>(tint.a)});
  for (int row = box.r0; row < box.r1; ++row) pixel_span::BlendConstant(fb.Row(row) + box.x0, box.x1 - box.x0, colour);
}

void DrawCoverage(Framebuffer& fb, const uint8_t* coverage, int width, int height, int stride, int left, int topRow,
                  const Color& color, const Rect* clip) {
  const Tint tint(color);
  if (tint.a == 0 || !coverage) return;
  PixelBox box = ClipBox(fb, clip);
  const int r0 = std::max(box.r0, topRow), r1 = std::min(box.r1, topRow + height);
  const int x0 = std::max(box.x0, left), x1 = std::min(box.x1, left + width);
  const uint8_t bytes[4] = {static_cast<uint8_t>(tint.r), static_cast<uint8_t>(tint.g), static_cast<uint8_t>(tint.b),
                            static_cast<uint8_t>(tint.a)};
  // Coverage in every channel, times the colour: the colour at that coverage.
  // A colour no brighter than its alpha stays so at every coverage.
  const bool withinAlpha = tint.r <= tint.a && tint.g <= tint.a && tint.b <= tint.a;
  for (int row = r0; row < std::min(r1, r0 + kRowsAhead); ++row) pixel_span::PrefetchRow(fb.Row(row), x0, x1);
  for (int row = r0; row < r1; ++row) {
    if (row + kRowsAhead < r1) pixel_span::PrefetchRow(fb.Row(row + kRowsAhead), x0, x1);
    const uint8_t* src = coverage + static_cast<size_t>(row - topRow) * stride - left + x0;
    if (withinAlpha) pixel_span::BlendCoverage(fb.Row(row) + x0, x1 - x0, [src](int i) { return uint32_t(src[i]); }, bytes);
    else pixel_span::BlendFetched(fb.Row(row) + x0, x1 - x0, [src](int i) { return src[i] * 0x01010101u; }, bytes, false);
  }
}

void DrawTriangle(Framebuffer& fb, const MeshVertex& va, const MeshVertex& vb, const MeshVertex& vc,
                  const Texture* texture, const Rect* clip) {
  // Vertices snapped to 1/16 pixel in row space (y down) so shared edges
  // give exactly opposite edge values and the fill rule is exact.
  const float h = static_cast<float>(fb.height());
  const MeshVertex* v[3] = {&va, &vb, &vc};
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
    X[i] = std::llround(v[i]->position.x * 16.0f);
    Y[i] = std::llround((h - v[i]->position.y) * 16.0f);
  }
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area == 0) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    area = -area;
  }
  PixelBox box = ClipBox(fb, clip);
  const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  box.x0 = std::max<int64_t>(box.x0, (minX - 8) >> 4);
  box.x1 = std::min<int64_t>(box.x1, ((maxX - 8) >> 4) + 1);
  box.r0 = std::max<int64_t>(box.r0, (minY - 8) >> 4);
  box.r1 = std::min<int64_t>(box.r1, ((maxY - 8) >> 4) + 1);
  if (box.Empty()) return;

  // Edge i runs from vertex (i+1)%3 to (i+2)%3; its value weighs vertex i.
  int64_t ex[3], ey[3], bias[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    ex[i] = X[k] - X[j];
    ey[i] = Y[k] - Y[j];
    const bool topLeft = (ey[i] == 0 && ex[i] > 0) || ey[i] < 0;
    bias[i] = topLeft ? 0 : -1;
  }
  auto edge = [&](int i, int64_t px, int64_t py) {
    const int j = (i + 1) % 3;
    return ex[i] * (py - Y[j]) - ey[i] * (px - X[j]);
  };

  const float invArea = 1.0f / static_cast<float>(area);
  const int texW = texture ? texture->width() : 0, texH = texture ? texture->height() : 0;
  for (int row = box.r0; row < box.r1; ++row) {
    Rgba8* dst = fb.Row(row);
    const int64_t py = row * 16 + 8;
    for (int x = box.x0; x < box.x1; ++x) {
      const int64_t px = x * 16 + 8;
      const int64_t e0 = edge(0, px, py), e1 = edge(1, px, py), e2 = edge(2, px, py);
      if (e0 + bias[0] < 0 || e1 + bias[1] < 0 || e2 + bias[2] < 0) continue;
      const float w0 = static_cast<float>(e0) * invArea, w1 = static_cast<float>(e1) * invArea;
      const float w2 = 1.0f - w0 - w1;
      Color col = v[0]->color * w0 + v[1]->color * w1 + v[2]->color * w2;
      const float alpha = mathf::Clamp01(col.a);
      int r = ToByte(col.r * alpha), g = ToByte(col.g * alpha), b = ToByte(col.b * alpha), a = ToByte(alpha);
      if (texture && texW > 0 && texH > 0) {
        const float u = v[0]->u * w0 + v[1]->u * w1 + v[2]->u * w2;
        const float vv = v[0]->v * w0 + v[1]->v * w1 + v[2]->v * w2;
        const int tx = std::min(texW - 1, static_cast<int>(Frac(u) * texW));
        const int ty = std::min(texH - 1, static_cast<int>((1.0f - Frac(vv)) * texH));
        const Rgba8 c = texture->GetPixel(tx, std::max(0, ty));
        r = Mul255(r, c.r);
        g = Mul255(g, c.g);
        b = Mul255(b, c.b);
        a = Mul255(a, c.a);
      }
      BlendOver(dst[x], r, g, b, a);
    }
  }
}

}  // namespace qm

