#include "engine/render/sprite_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm {

using namespace paint;

namespace {

// Fixed hashes, not a random stream: the same catalogue paints the same ground.
uint32_t Hash(int x, int y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ salt * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / 16777216.0f; }

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise in 0..1.
float Noise(float x, float y, uint32_t salt) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - ix), fy = Smooth(y - iy);
  const float a = Unit(Hash(ix, iy, salt)), b = Unit(Hash(ix + 1, iy, salt));
  const float c = Unit(Hash(ix, iy + 1, salt)), d = Unit(Hash(ix + 1, iy + 1, salt));
  return mathf::Lerp(mathf::Lerp(a, b, fx), mathf::Lerp(c, d, fx), fy);
}

float Fbm(float x, float y, uint32_t salt) { return 0.62f * Noise(x, y, salt) + 0.38f * Noise(x * 2.3f + 7.1f, y * 2.3f + 3.3f, salt + 1); }

float SmoothStep(float e0, float e1, float v) { return Smooth(mathf::Clamp01((v - e0) / (e1 - e0))); }

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, mathf::Clamp01(t)); }

// Distance from p to the segment a-b.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 pa = p - a, ba = b - a;
  const float h = mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(1e-6f, Vector2::Dot(ba, ba)));
  return Length(pa - ba * h);
}

struct Ground {
  float W, H;            // field size in cells (a cell is a world unit at the field's own scale)
  float castleY, portalY;
  bool mirror;

  // The lane's middle at height y: it wanders, but leaves the castle and
  // reaches the portal at the centre.
  float LaneX(float y) const {
    const float span = std::max(1e-3f, portalY - castleY);
    const float k = mathf::Clamp01((y - castleY) / span);
    return std::sin(kPi * k) * (0.55f * std::sin(y * 0.62f + 0.8f) + 0.2f * std::sin(y * 1.7f));
  }
  // Signed distance (cells) to the lane's earth: the lane and its clearings.
  float Earth(float x, float y, float wobble) const {
    const float half = 0.85f + 0.18f * wobble;
    float d = std::fabs(x - LaneX(y)) - half;
    if (y < castleY) d = std::max(d, castleY - y - half);
    if (y > portalY) d = std::max(d, y - portalY - half);
    // The castle's yard and the portal's scorched ring.
    const float yard = Length({x / 3.4f, (y - castleY - 0.4f) / 1.7f}) - 1;
    d = std::min(d, yard * 1.7f);
    if (!mirror) d = std::min(d, Length({x, y - portalY}) - 1.9f);
    return d;
  }
};

}  // namespace

void PaintField(Canvas& cv, const SpritePaintSpec& spec) {
  const GroundParts& g = spec.ground;
  // The field's cell: its width is eleven of them, as the battle's field is eleven units wide.
  const float U = cv.w / 11.0f;
  Ground ground{cv.w / U, cv.h / U, g.castle * cv.h / U, g.portal * cv.h / U, g.mirror};
  const Color grass = spec.fill, earth = spec.symbolColor, hedge = spec.outline;
  const Color grassDark = Shade(grass, 0.74f), grassLight = Mix(Tint(grass, 0.22f), Color::FromRgba8(0xE8, 0xE0, 0x70), 0.18f);
  const Color worn = Mix(Tint(grass, 0.12f), earth, 0.3f);
  const Color earthDark = Shade(earth, 0.8f), pebble = Tint(earth, 0.35f);
  const Color rock = Color::FromRgba8(0x9C, 0x9A, 0x94), outline = Shade(hedge, 0.55f);
  const float px = 1.0f / U;  // one pixel in cells
  const float frame = 0.42f;

  for (int row = 0; row < cv.h; ++row) {
    for (int ix = 0; ix < cv.w; ++ix) {
      const Vector2 at = cv.At(ix, row);
      const float x = at.x / U, yRaw = at.y / U + ground.H * 0.5f;
      // Mirrored, the upper half lays out like the lower half seen from the other end.
      const bool upper = g.mirror && yRaw > ground.H * 0.5f;
      const float y = upper ? ground.H - yRaw : yRaw;
      const float lx = upper ? -x : x;

      // Grass: two scales of light and shade, a little warmer in the light.
      const float n1 = Fbm(x * 1.7f, yRaw * 1.7f, 11), n2 = Noise(x * 0.45f + 3, yRaw * 0.45f, 12);
      Color c = Mix(grassDark, grass, 0.35f + 0.65f * n1);
      c = Mix(c, grassLight, (n2 - 0.45f) * 0.9f);

      // Tufts: a few short blades in some cells, dark under light.
      {
        const float cell = 0.5f;
        const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(yRaw / cell));
        const uint32_t h = Hash(cx, cy, 21);
        if (Unit(h) < 0.42f) {
          const Vector2 base{(cx + 0.25f + 0.5f * Unit(h >> 3)) * cell, (cy + 0.2f + 0.35f * Unit(h >> 9)) * cell};
          const Vector2 p{x, yRaw};
          float d = 1e9f;
          for (int b = -1; b <= 1; ++b) d = std::min(d, SegmentDistance(p, base, {base.x + b * 0.09f, base.y + 0.2f - std::abs(b) * 0.05f}));
          const bool light = (h >> 20) & 1;
          c = Mix(c, light ? grassLight : grassDark, 0.85f * mathf::Clamp01(1.2f - d / px));
        }
      }
      // Flowers, rare.
      {
        const float cell = 0.9f;
        const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(yRaw / cell));
        const uint32_t h = Hash(cx, cy, 31);
        if (Unit(h) < 0.1f) {
          const Vector2 f{(cx + 0.2f + 0.6f * Unit(h >> 4)) * cell, (cy + 0.2f + 0.6f * Unit(h >> 10)) * cell};
          const float d = Length(Vector2{x, yRaw} - f);
          const Color petal = (h >> 22) & 1 ? Color::FromRgba8(0xFF, 0xF4, 0xD6) : Color::FromRgba8(0xF5, 0xD0, 0x42);
          c = Mix(c, petal, mathf::Clamp01((0.075f - d) / px + 0.5f));
        }
      }

      // The worn band beside the lane, then the lane's earth with ragged edges.
      const float wobble = Noise(x * 2.2f, y * 2.2f, 41);
      const float earthD = ground.Earth(lx, y, wobble) + (Fbm(x * 3.1f, yRaw * 3.1f, 42) - 0.5f) * 0.35f;
      c = Mix(c, worn, 0.55f * (1 - SmoothStep(0, 1.1f, earthD)));
      const float onEarth = mathf::Clamp01(0.5f - earthD / px);
      if (onEarth > 0) {
        const float n3 = Fbm(x * 2.4f, yRaw * 2.4f, 43);
        Color e = Mix(earthDark, earth, 0.3f + 0.7f * n3);
        // Ruts worn by the waves along the lane.
        const float across = std::fabs(std::fabs(lx - ground.LaneX(y)) - 0.42f);
        if (y > ground.castleY + 1.2f && (g.mirror || y < ground.portalY - 1.4f)) e = Mix(e, earthDark, 0.5f * mathf::Clamp01(1 - across / (1.6f * px)));
        // Pebbles.
        const float cell = 0.42f;
        const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(yRaw / cell));
        const uint32_t h = Hash(cx, cy, 51);
        if (Unit(h) < 0.3f) {
          const Vector2 s{(cx + 0.3f + 0.4f * Unit(h >> 5)) * cell, (cy + 0.3f + 0.4f * Unit(h >> 11)) * cell};
          const float r = 0.05f + 0.05f * Unit(h >> 17);
          const float d = Length(Vector2{x, yRaw} - s) - r;
          const float lit = mathf::Clamp01((yRaw - s.y) / r * 0.5f + 0.5f);
          e = Mix(e, Mix(earthDark, pebble, lit), mathf::Clamp01(0.5f - d / px));
        }
        // Edge shade where the earth dips under the grass.
        e = Mix(e, earthDark, 0.6f * mathf::Clamp01(1 + earthD / (2.5f * px)));
        c = Mix(c, e, onEarth);
      }

      // Rocks on the grass, clear of the lane.
      {
        const float cell = 1.4f;
        const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(yRaw / cell));
        const uint32_t h = Hash(cx, cy, 61);
        if (Unit(h) < 0.11f) {
          const Vector2 s{(cx + 0.3f + 0.4f * Unit(h >> 4)) * cell, (cy + 0.3f + 0.4f * Unit(h >> 12)) * cell};
          const float sy = upper ? ground.H - s.y : s.y, sx = upper ? -s.x : s.x;
          if (ground.Earth(sx, sy, 0.5f) > 0.8f) {
            const float r = 0.14f + 0.1f * Unit(h >> 18);
            const Vector2 q{(x - s.x) / (r * 1.35f), (yRaw - s.y) / r};
            const float d = (Length(q) - 1) * r;
            // Its shadow falls below it.
            const float sd = (Length({q.x, q.y + 0.45f}) - 1.05f) * r;
            c = Mix(c, Shade(c, 0.6f), 0.7f * mathf::Clamp01(0.5f - sd / px));
            if (d < px) {
              Color stone = Mix(Shade(rock, 0.78f), Tint(rock, 0.3f), mathf::Clamp01(q.y * 0.6f + 0.55f - q.x * 0.2f));
              stone = Mix(outline, stone, mathf::Clamp01(-d / px - 0.2f));
              c = Mix(c, stone, mathf::Clamp01(0.5f - d / px));
            }
          }
        }
      }

      // The frame: a hedge along every edge with a shade on the grass inside it.
      const float edge = std::min({x + ground.W * 0.5f, ground.W * 0.5f - x, yRaw, ground.H - yRaw});
      const float along = (edge == yRaw || edge == ground.H - yRaw) ? x : yRaw;
      const float bumps = frame + 0.08f * std::sin(along * 9.0f) + 0.05f * (Noise(along * 4, 0, 71) - 0.5f);
      const float inside = edge - bumps;  // cells inside the hedge line
      c = Mix(c, Shade(c, 0.62f), 0.55f * (1 - SmoothStep(0, 0.9f, inside)));
      if (inside < px) {
        const float leaf = Fbm(x * 5, yRaw * 5, 72);
        Color hc = Mix(Shade(hedge, 0.75f), Tint(hedge, 0.2f), leaf * 0.8f + mathf::Clamp01(-inside / frame) * 0.3f);
        // A mirrored field bands each half's hedge in its side's colour.
        if (g.mirror) {
          const float band = std::fabs(-inside - frame * 0.45f);
          hc = Mix(hc, upper ? g.opponent : g.mine, 0.85f * mathf::Clamp01(1.5f - band / (1.2f * px)));
        }
        hc = Mix(outline, hc, mathf::Clamp01(-inside / px - 0.4f));
        c = Mix(c, hc, mathf::Clamp01(0.5f - inside / px));
      }
      // The mirrored field's middle line.
      if (g.mirror) {
        const float mid = std::fabs(yRaw - ground.H * 0.5f);
        c = Mix(c, Color{1, 1, 1, 1}, 0.35f * mathf::Clamp01(1.5f - mid / (1.3f * px)) * (inside > 0 ? 1.f : 0.f));
      }
      c.a = 1;
      cv.Over(ix, row, c, 1);
    }
  }
}

}  // namespace qm
