// Blending a run of premultiplied pixels over a framebuffer row, several
// pixels at a time: the drawing primitives gather a row's colours first and
// blend them here, with the same byte maths as one pixel at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/render/framebuffer.h"

namespace qm::pixel_span {

#define QM_SPAN_INLINE inline __attribute__((always_inline))

// Pixels as one word: red in the low byte on the little-endian targets we ship.
static_assert(sizeof(Rgba8) == 4);
QM_SPAN_INLINE uint32_t Pack(Rgba8 p) { return std::bit_cast<uint32_t>(p); }
QM_SPAN_INLINE Rgba8 Unpack(uint32_t v) { return std::bit_cast<Rgba8>(v); }

// Every channel of a packed pixel times k / 255, rounded, two channels per multiply.
QM_SPAN_INLINE uint32_t ScalePacked(uint32_t c, uint32_t k) {
  uint32_t rb = (c & 0x00FF00FFu) * k + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ga = ((c >> 8) & 0x00FF00FFu) * k + 0x00800080u;
  ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ga;
}

// Premultiplied source over destination, packed. A source whose colour
// passes its alpha carries into the next channel; the vector path below
// hands such pixels back here so every pixel keeps this exact result.
QM_SPAN_INLINE void BlendPacked(Rgba8& d, uint32_t src) {
  const uint32_t a = src >> 24;
  if (a == 0) return;
  if (a == 255) {
    d = Unpack(src);
    return;
  }
  d = Unpack(src + ScalePacked(Pack(d), 255 - a));
}

// Two pixels' channels in 16-bit lanes, wide enough for a byte product.
typedef uint16_t Lanes __attribute__((vector_size(16)));
typedef int16_t LaneMask __attribute__((vector_size(16)));
typedef uint8_t Bytes __attribute__((vector_size(8)));

QM_SPAN_INLINE Lanes Load2(const void* p) {
  Bytes b;
  std::memcpy(&b, p, sizeof b);
  return __builtin_convertvector(b, Lanes);
}
QM_SPAN_INLINE void Store2(void* p, Lanes v) {
  const Bytes b = __builtin_convertvector(v, Bytes);
  std::memcpy(p, &b, sizeof b);
}
// Each pixel's alpha in all four of its lanes.
QM_SPAN_INLINE Lanes Alphas(Lanes v) {
#if defined(__clang__)
  return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
#else
  return __builtin_shuffle(v, Lanes{3, 3, 3, 3, 7, 7, 7, 7});
#endif
}

// round(a * b / 255) per lane, as ScalePacked does per channel.
QM_SPAN_INLINE Lanes Mul255(Lanes a, Lanes b) {
  const Lanes t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// round(a * b / 255) for bytes.
QM_SPAN_INLINE uint32_t MulByte(uint32_t a, uint32_t b) {
  const uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// A packed colour times a tint (premultiplied bytes r, g, b, a), per channel.
QM_SPAN_INLINE uint32_t TintPacked(uint32_t c, const uint8_t tint[4]) {
  return MulByte(c & 0xFF, tint[0]) | MulByte((c >> 8) & 0xFF, tint[1]) << 8 | MulByte((c >> 16) & 0xFF, tint[2]) << 16 |
         MulByte(c >> 24, tint[3]) << 24;
}

// Two colours (a packed pair, before the tint) over dst[0] and dst[1],
// each multiplied per channel by `tintLanes` unless `white`; a colour whose
// tinted alpha is 0 leaves its pixel alone.
QM_SPAN_INLINE void BlendTwo(Rgba8* dst, uint64_t pair, Lanes tintLanes, bool white) {
  if ((pair & 0xFF000000FF000000u) == 0) return;  // both clear, common around sprites
  if (white && (pair & 0xFF000000FF000000u) == 0xFF000000FF000000u) {
    std::memcpy(static_cast<void*>(dst), &pair, sizeof pair);
    return;
  }
  Lanes s = Load2(&pair);
  if (!white) s = Mul255(s, tintLanes);
  const Lanes a = Alphas(s);
  const Lanes d = Load2(dst);
  const Lanes out = s + Mul255(d, 255 - a);
  const LaneMask over = out > 255;
  uint64_t overflow[2];
  static_assert(sizeof overflow == sizeof over);
  std::memcpy(overflow, &over, sizeof overflow);
  if ((overflow[0] | overflow[1]) != 0) {
    // Colour past alpha: keep the packed carry of the one-pixel blend.
    uint32_t tinted[2];
    Store2(tinted, s);
    BlendPacked(dst[0], tinted[0]);
    BlendPacked(dst[1], tinted[1]);
    return;
  }
  const Lanes clear = reinterpret_cast<Lanes>(a == 0);
  Store2(dst, (d & clear) | (out & ~clear));
}

// BlendTwo for colours no channel of which passes its alpha once tinted
// (coverage times a premultiplied colour): no carry to keep, and a clear
// colour adds nothing and keeps all of its pixel, so every lane blends.
QM_SPAN_INLINE void BlendTwoWithinAlpha(Rgba8* dst, uint64_t pair, Lanes tintLanes) {
  if ((pair & 0xFF000000FF000000u) == 0) return;
  const Lanes s = Mul255(Load2(&pair), tintLanes);
  Store2(dst, s + Mul255(Load2(dst), 255 - Alphas(s)));
}

QM_SPAN_INLINE Lanes TintLanes(const uint8_t tint[4]) {
  return Lanes{tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]};
}

// Blends n colours (packed premultiplied words, before the tint) over dst,
// each multiplied per channel by `tint` unless `white`. A colour whose
// tinted alpha is 0 leaves its pixel alone. True when the run was opaque
// and white, so dst now holds the colours whatever it held before.
inline bool Blend(Rgba8* dst, const uint32_t* src, int n, const uint8_t tint[4], bool white) {
  // Whole runs that are clear or opaque need no blending.
  uint32_t any = 0, all = 0xFFFFFFFFu;
  for (int i = 0; i < n; ++i) {
    any |= src[i];
    all &= src[i];
  }
  if ((any >> 24) == 0) return false;
  if (white && (all >> 24) == 255) {
    std::memcpy(static_cast<void*>(dst), src, sizeof(uint32_t) * static_cast<size_t>(n));
    return true;
  }
  const Lanes tintLanes = TintLanes(tint);
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    uint64_t pair;
    std::memcpy(&pair, src + i, sizeof pair);
    BlendTwo(dst + i, pair, tintLanes, white);
  }
  if (i < n) BlendPacked(dst[i], white ? src[i] : TintPacked(src[i], tint));
  return false;
}

// Blend's result for the colours fetch(0) .. fetch(n - 1), fetched as they
// are blended: no gathered copy of the row, no second pass over it.
template <class Fetch>
QM_SPAN_INLINE bool BlendFetched(Rgba8* dst, int n, const Fetch& fetch, const uint8_t tint[4], bool white) {
  const Lanes tintLanes = TintLanes(tint);
  uint32_t all = 0xFFFFFFFFu;
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const uint32_t c0 = fetch(i), c1 = fetch(i + 1);
    all &= c0 & c1;
    BlendTwo(dst + i, static_cast<uint64_t>(c1) << 32 | c0, tintLanes, white);
  }
  if (i < n) {
    const uint32_t c = fetch(i);
    all &= c;
    BlendPacked(dst[i], white ? c : TintPacked(c, tint));
  }
  return n > 0 && white && (all >> 24) == 255;
}

// Asks the cache for pixels [x0, x1) of a framebuffer row that is about to
// be blended: the frame is larger than the cache, and a small sprite's rows
// each start on a line nobody has touched since the last frame. Only a hint.
QM_SPAN_INLINE void PrefetchRow(const Rgba8* row, int x0, int x1) {
  if (x0 >= x1) return;
  for (int x = x0 & ~15; x < x1; x += 16) __builtin_prefetch(row + x, 1);
}

// Blends coverage times a premultiplied colour (no channel past its alpha)
// over n pixels, coverage(i) giving each pixel's 0..255; as BlendFetched
// on coverage in every channel, tinted by the colour.
template <class Coverage>
QM_SPAN_INLINE void BlendCoverage(Rgba8* dst, int n, const Coverage& coverage, const uint8_t colour[4]) {
  const Lanes tintLanes = TintLanes(colour);
  int i = 0;
  for (; i + 2 <= n; i += 2)
    BlendTwoWithinAlpha(dst + i, static_cast<uint64_t>(coverage(i + 1) * 0x01010101u) << 32 | coverage(i) * 0x01010101u, tintLanes);
  if (i < n) BlendPacked(dst[i], TintPacked(coverage(i) * 0x01010101u, colour));
}

// Blends one premultiplied colour over n pixels.
inline void BlendConstant(Rgba8* dst, int n, uint32_t colour) {
  const uint32_t a = colour >> 24;
  if (a == 0 || n <= 0) return;
  if (a == 255) {
    for (int i = 0; i < n; ++i) dst[i] = Unpack(colour);
    return;
  }
  // Past-alpha colours carry between channels: the packed blend keeps that.
  if ((colour & 0xFF) > a || ((colour >> 8) & 0xFF) > a || ((colour >> 16) & 0xFF) > a) {
    for (int i = 0; i < n; ++i) BlendPacked(dst[i], colour);
    return;
  }
  const uint64_t pair = static_cast<uint64_t>(colour) << 32 | colour;
  const Lanes s = Load2(&pair);
  const Lanes inv = 255 - Alphas(s);
  int i = 0;
  for (; i + 2 <= n; i += 2) Store2(dst + i, s + Mul255(Load2(dst + i), inv));
  if (i < n) BlendPacked(dst[i], colour);
}

#undef QM_SPAN_INLINE

}  // namespace qm::pixel_span
