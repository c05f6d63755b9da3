#include "engine/render/sprite_buildings.h"

#include <algorithm>
#include <cmath>

namespace qm {

using namespace paint;

namespace {

struct Layer {
  Canvas& cv;
  const SpritePaintSpec& spec;
  float ow, rim;
  void Part(const Sdf& sdf, const Color& fill) const {
    PaintBody(cv, sdf, fill, spec.hasOutline ? &spec.outline : nullptr, ow, spec.twoTone, rim);
  }
};

// Merlons along a wall top from x0 to x1 at height y.
Sdf Battlements(float x0, float x1, float y, float size) {
  const int n = std::max(2, static_cast<int>((x1 - x0) / (size * 1.8f)));
  const float step = (x1 - x0) / n;
  Sdf all = Box({x0 + step * 0.5f, y + size * 0.5f}, {size * 0.5f, size * 0.5f}, size * 0.12f);
  for (int i = 1; i < n; ++i) all = Union(all, Box({x0 + step * (i + 0.5f), y + size * 0.5f}, {size * 0.5f, size * 0.5f}, size * 0.12f));
  return all;
}

// Faint mortar lines across a wall, clipped to its shape.
void Courses(Canvas& cv, const Sdf& wall, float spacing, const Color& line) {
  for (int row = 0; row < cv.h; ++row)
    for (int x = 0; x < cv.w; ++x) {
      Vector2 p = cv.At(x, row);
      if (wall(p) > -2) continue;
      const float band = std::fmod(p.y + cv.h, spacing);
      const int course = static_cast<int>((p.y + cv.h) / spacing);
      // Bricks of alternate courses are offset by half a brick.
      const float brick = std::fmod(p.x + cv.w + (course % 2) * spacing, spacing * 2);
      const float edge = std::min(std::min(band, spacing - band), std::min(brick, spacing * 2 - brick) * 1.0f);
      if (edge < 1.0f) cv.Over(x, row, line, 1.0f - edge);
    }
}

}  // namespace

void PaintFortress(Canvas& cv, const SpritePaintSpec& spec) {
  const float hx = cv.w * 0.5f, hy = cv.h * 0.5f, u = std::min(cv.w, cv.h) / 100.0f;
  const Layer l{cv, spec, std::max(1.5f, 1.6f * u), std::max(2.0f, 4.0f * u)};
  const Color roof = spec.fill, stone = spec.symbolColor, dark = Shade(stone, 0.8f);
  const Color mortar{0, 0, 0, 0.12f};
  const float base = -hy + 6 * u;

  // Ground shadow under the walls.
  for (int row = 0; row < cv.h; ++row)
    for (int x = 0; x < cv.w; ++x) {
      Vector2 p = cv.At(x, row);
      float q = std::sqrt((p.x / (hx * 0.95f)) * (p.x / (hx * 0.95f)) + ((p.y - base) / (9 * u)) * ((p.y - base) / (9 * u)));
      if (q < 1) cv.Over(x, row, Color{0, 0, 0, 0.3f}, 1 - q * q);
    }

  // The keep behind the wall, with its roof and banner.
  const Sdf keep = Box({0, base + 46 * u}, {17 * u, 30 * u}, 2 * u);
  l.Part(keep, dark);
  Courses(cv, keep, 7 * u, mortar);
  l.Part(Polygon({{-21 * u, base + 74 * u}, {21 * u, base + 74 * u}, {0, base + 96 * u}}), roof);
  l.Part(Segment({0, base + 95 * u}, {0, hy - 4 * u}, 1.2f * u), Color::FromRgba8(0x5A, 0x46, 0x36));
  l.Part(Polygon({{0, hy - 4 * u}, {0, hy - 14 * u}, {-16 * u, hy - 9 * u}}), roof);
  l.Part(Box({0, base + 54 * u}, {4 * u, 6 * u}, 3 * u), Color::FromRgba8(0x2A, 0x24, 0x30));

  // The curtain wall with its battlements and gate.
  const float wallTop = base + 34 * u, wallHalf = hx * 0.74f;
  const Sdf wall = Union(Box({0, (base + wallTop) * 0.5f}, {wallHalf, (wallTop - base) * 0.5f}, u),
                         Battlements(-wallHalf, wallHalf, wallTop - u, 7 * u));
  l.Part(wall, stone);
  Courses(cv, wall, 7 * u, mortar);
  const Sdf gate = Union(Box({0, base + 9 * u}, {10 * u, 9 * u}, 0), Circle({0, base + 18 * u}, 10 * u));
  l.Part(gate, Color::FromRgba8(0x4A, 0x34, 0x26));
  for (int i = -1; i <= 1; ++i) PaintPlain(cv, Box({i * 5.0f * u, base + 13 * u}, {0.8f * u, 13 * u}, 0), Color{0, 0, 0, 0.35f});

  // Two round towers at the ends, taller than the wall, with conical roofs.
  for (float side : {-1.0f, 1.0f}) {
    const float cx = side * (hx - 17 * u);
    const Sdf tower = Union(Box({cx, base + 24 * u}, {14 * u, 24 * u}, 2 * u), Battlements(cx - 15 * u, cx + 15 * u, base + 47 * u, 6 * u));
    l.Part(tower, stone);
    Courses(cv, tower, 7 * u, mortar);
    l.Part(Box({cx, base + 32 * u}, {2.6f * u, 6 * u}, 2.6f * u), Color::FromRgba8(0x2A, 0x24, 0x30));
    l.Part(Polygon({{cx - 17 * u, base + 53 * u}, {cx + 17 * u, base + 53 * u}, {cx, base + 76 * u}}), roof);
  }
}

void PaintVortex(Canvas& cv, const SpritePaintSpec& spec) {
  const float r = std::min(cv.w, cv.h) * 0.5f - 1;
  const float u = r / 50.0f;
  const Color deep = Shade(spec.fill, 0.45f), arm = spec.symbolColor;
  const float inner = r * 0.78f;
  // Spiral arms: bands of constant angle minus the log of the radius.
  for (int row = 0; row < cv.h; ++row)
    for (int x = 0; x < cv.w; ++x) {
      Vector2 p = cv.At(x, row);
      const float d = Length(p);
      if (d > inner + 1) continue;
      const float a = std::atan2(p.y, p.x);
      const float t = 0.5f + 0.5f * std::sin(3 * a + 5.0f * std::log(std::max(d, 1.0f) / inner));
      const float glow = mathf::Clamp01(1 - d / inner);
      Color c = Color::Lerp(deep, spec.fill, t);
      c = Color::Lerp(c, arm, t * t * 0.6f * (0.4f + glow));
      c = Color::Lerp(c, Color{1, 1, 1, 1}, glow * glow * glow * 0.9f);
      cv.Over(x, row, c, mathf::Clamp01(inner + 0.5f - d));
    }
  // The stone ring with rune stones, shaded the same all round: the portal
  // turns, so no side may look lit.
  const Color stone = Color::FromRgba8(0x7D, 0x78, 0x86);
  const float ringR = inner + 5 * u;
  PaintBody(cv, [=](Vector2 p) { return std::fabs(Length(p) - ringR) - 6.5f * u; }, stone, spec.hasOutline ? &spec.outline : nullptr,
            std::max(1.5f, 1.6f * u), false, 0);
  PaintPlain(cv, [=](Vector2 p) { return std::fabs(Length(p) - (ringR - 3 * u)) - 1.1f * u; }, Tint(stone, 0.3f));
  PaintPlain(cv, [=](Vector2 p) { return std::fabs(Length(p) - (ringR + 3.2f * u)) - 1.1f * u; }, Shade(stone, 0.75f));
  // Runes glowing in the ring.
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4 + kPi / 8;
    const Vector2 c{std::cos(a) * (inner + 5 * u), std::sin(a) * (inner + 5 * u)};
    PaintPlain(cv, Circle(c, 4 * u), Color{arm.r, arm.g, arm.b, 0.35f});
    PaintPlain(cv, Circle(c, 2.2f * u), arm);
  }
}

}  // namespace qm
