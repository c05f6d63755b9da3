/*
 * Builds a character out of signed-distance shapes and paints them back to front, so paint order
 * alone decides what covers what. PaintFigure sets the scale, lays down the shadow and back items,
 * runs the build for the kind, then adds headgear, shield, front arm, weapon and hand. Each build
 * returns the hand positions that the later steps attach to. Strokes are tagged with the current
 * moving part through a shared Layering, so the same walk can paint the whole figure or one part
 * of it. FigureJoint uses the same ScaleOf and FrameOf as the painting, which keeps pivots on the
 * drawn shapes.
 */
#include "engine/render/sprite_figure.h"

#include <algorithm>
#include <cmath>

namespace qm {

using namespace paint;

namespace {

// One row of default equipment per kind. The strings have to match the names compared in Headgear,
// Weapon, Offhand and PaintFigure, because a name that matches no branch draws no item.
struct KindDefault {
  const char* kind;
  const char* head;
  const char* weapon;
  const char* offhand;
};

// The first row is what an unknown kind falls back to.
constexpr KindDefault kKinds[] = {
    {"fighter", "helmet", "sword", "buckler"},  {"archer", "hood", "bow", "quiver"},
    {"guard", "helmet", "spear", "towershield"}, {"healer", "mitre", "holystaff", "none"},
    {"caster", "hood", "orbstaff", "none"},     {"drummer", "hair", "drum", "none"},
    {"lancer", "helmet", "twinspear", "cape"},  {"samurai", "kabuto", "katana", "none"},
    {"scarecrow", "straw", "none", "none"},     {"raider", "none", "club", "none"},
    {"rider", "none", "spear", "none"},         {"brute", "none", "club", "none"},
    {"flier", "none", "none", "none"},          {"slime", "none", "none", "none"},
    {"boss", "crown", "orbstaff", "none"},
};

const Color kOutline = Color::FromRgba8(0x1F, 0x1B, 0x2D);
const Color kMetal = Color::FromRgba8(0xCF, 0xD6, 0xE0);
const Color kWood = Color::FromRgba8(0x8A, 0x5A, 0x33);
const Color kLeather = Color::FromRgba8(0x6B, 0x4A, 0x2E);
const Color kBoot = Color::FromRgba8(0x3B, 0x2F, 0x2C);
const Color kStraw = Color::FromRgba8(0xE0, 0xBE, 0x5E);
const Color kBone = Color::FromRgba8(0xEE, 0xE6, 0xCF);
const Color kWhite = Color::FromRgba8(0xF7, 0xF4, 0xEA);

// Figure coordinates: x to the figure's back, y up from the feet, about 100
// units from feet to the top of the head.
struct Painter {
  Canvas& cv;
  const SpritePaintSpec& spec;
  float s;       // pixels per figure unit
  float ground;  // the feet's line in canvas coordinates
  // Offset in unscaled figure units, added after k is applied. A nested part must therefore
  // multiply its own offset by its parent's k, as Bat and Rider do.
  float ox = 0, oy = 0;
  float k = 1;  // scale of the figure part being drawn
  // Which moving part the strokes belong to, and which part is painted
  // (all when negative); copies of the painter share it.
  struct Layering {
    int only = -1;
    int current = 0;
  };
  // Must be set before the first stroke, since Layer and Skip dereference it. Being a pointer, it
  // lets a Layer call on a copied painter also change the part for the caller's later strokes.
  Layering* layers = nullptr;

  // Tags the strokes that follow until the next call. Builds that switch to Head mostly leave it
  // there, so the caller must choose the part again before drawing something else.
  void Layer(FigurePart part) const { layers->current = int(part); }
  bool Skip() const { return layers->only >= 0 && layers->current != layers->only; }

  // Scales by k, shifts, then converts to pixels around the canvas centre with y up. With s = 2,
  // ground = -96, no offset and k = 1, the point (0, 50) lands at (0, 4).
  Vector2 V(float x, float y) const { return {(ox + x * k) * s, ground + (oy + y * k) * s}; }
  // Lengths take both scales but no offset; radii and half sizes go through here, positions
  // through V.
  float L(float v) const { return v * k * s; }
  Sdf P(std::initializer_list<Vector2> pts) const {
    std::vector<Vector2> v;
    for (Vector2 p : pts) v.push_back(V(p.x, p.y));
    return Polygon(std::move(v));
  }
  Sdf Seg(float x0, float y0, float x1, float y1, float r) const { return Segment(V(x0, y0), V(x1, y1), L(r)); }
  Sdf Disc(float x, float y, float r) const { return Circle(V(x, y), L(r)); }
  Sdf Rounded(float x, float y, float hx, float hy, float r) const { return Box(V(x, y), {L(hx), L(hy)}, L(r)); }
  // The ellipse is built around the origin, so the sample point is shifted instead. The lambda
  // copies the shape and the centre, so it does not depend on the painter staying alive.
  Sdf Oval(float x, float y, float a, float b) const {
    Sdf e = Ellipse(L(a), L(b));
    Vector2 c = V(x, y);
    return [=](Vector2 p) { return e(p - c); };
  }
  // Everything below (or above) a figure height.
  Sdf Below(float y) const {
    float cy = V(0, y).y;
    return [=](Vector2 p) { return p.y - cy; };
  }
  Sdf Above(float y) const {
    float cy = V(0, y).y;
    return [=](Vector2 p) { return cy - p.y; };
  }

  void Part(const Sdf& sdf, const Color& fill) const {
    if (Skip()) return;
    // The outline shrinks with the square root of k, so small parts keep a readable line: at s = 2
    // and k = 0.25 it is 2.1 pixels, where linear scaling would give 1.05. It never drops under
    // 1.3 pixels.
    const float ow = std::max(1.3f, 2.1f * s * std::sqrt(k));
    PaintBody(cv, sdf, fill, spec.hasOutline ? &spec.outline : nullptr, ow, spec.twoTone, std::max(2.0f, 5.5f * s * k));
  }
  // For details such as eyes and stitches, which an outline would swamp.
  void Flat(const Sdf& sdf, const Color& color) const {
    if (!Skip()) PaintPlain(cv, sdf, color);
  }

  // A soft dark ellipse under the feet.
  void Shadow(float halfWidth) const {
    if (Skip()) return;
    const Vector2 c = V(0, 0);
    const float a = L(halfWidth), b = L(halfWidth * 0.28f);
    for (int row = 0; row < cv.h; ++row)
      for (int x = 0; x < cv.w; ++x) {
        Vector2 p = cv.At(x, row) - c;
        float q = std::sqrt((p.x / a) * (p.x / a) + (p.y / b) * (p.y / b));
        // The square fades the edge gently: full strength at the centre, three quarters halfway
        // out and nothing at the rim.
        if (q < 1) cv.Over(x, row, Color{0, 0, 0, 0.32f}, 1 - q * q);
      }
  }
  // A translucent glow ring around a point.
  void Aura(float x, float y, float r, const Color& color) const {
    if (Skip()) return;
    const Vector2 c = V(x, y);
    const float rr = L(r);
    for (int row = 0; row < cv.h; ++row)
      for (int px = 0; px < cv.w; ++px) {
        float d = Length(cv.At(px, row) - c) / rr;
        // The weight starts at 0.08 in the centre, peaks near 0.32 at about 45% of the radius and
        // falls to zero at the rim, which makes a ring with a faint core. Points beyond the radius
        // are left alone.
        if (d < 1) cv.Over(px, row, color, 0.5f * (1 - d) * std::min(1.0f, d * 2.2f) + 0.08f * (1 - d));
      }
  }
  // The second eye sits 7 units further back. Callers pass an x left of the head's centre, such as
  // -8, which gives eyes at -8 and -1 and makes the face look toward the front.
  void Eyes(float x, float y, float r, const Color& color) const {
    Flat(Disc(x, y, r), color);
    Flat(Disc(x + 7, y, r), color);
  }
};

Color BodyShade(const Color& c) { return Shade(c, 0.72f); }

// --- builds --------------------------------------------------------------------

// The front arm ends at the hand the weapon is drawn in.
struct Hands {
  Vector2 front{-24, 46};
  Vector2 back{20, 42};
};

// The far leg goes first and darker, then the near one, then the boots over both. The leg tops
// reach y = 28 and are meant to be covered by the clothing drawn next.
void Legs(const Painter& p, const Color& trousers) {
  p.Part(p.Rounded(8, 15, 5.5f, 13, 3), Shade(trousers, 0.85f));
  p.Part(p.Rounded(-8, 15, 5.5f, 13, 3), trousers);
  p.Part(p.Rounded(6, 4, 7, 4.5f, 2.5f), kBoot);
  p.Part(p.Rounded(-10, 4, 7.5f, 4.5f, 2.5f), kBoot);
}

// Leaves the layer on Head, which Lich relies on. The y given here must equal the kind's headY in
// FrameOf, or headgear and the head's pivot drift off the head.
void HumanHead(const Painter& p, float y) {
  p.Layer(FigurePart::Head);
  p.Part(p.Disc(0, y, 13.5f), p.spec.figure.skin);
  p.Eyes(-8, y - 1, 2.2f, kOutline);
}

Hands Soldier(const Painter& p) {
  const Color body = p.spec.fill;
  p.Part(p.Seg(13, 58, 20, 42, 5), BodyShade(body));
  p.Part(p.Disc(20, 42, 4.5f), Shade(p.spec.figure.skin, 0.88f));
  Legs(p, Color::FromRgba8(0x5A, 0x4A, 0x3E));
  p.Part(p.P({{-20, 22}, {20, 22}, {17, 38}, {-17, 38}}), Shade(body, 0.86f));
  p.Part(p.Rounded(0, 49, 16, 14, 6), body);
  p.Part(p.Rounded(0, 37, 17, 3, 1.5f), p.spec.figure.accent);
  HumanHead(p, 75);
  return {};
}

Hands Robe(const Painter& p) {
  const Color body = p.spec.fill;
  p.Part(p.Seg(13, 56, 20, 40, 6), BodyShade(body));
  p.Part(p.Disc(20, 40, 4.5f), Shade(p.spec.figure.skin, 0.88f));
  Sdf robe = p.P({{-23, 0}, {23, 0}, {16, 60}, {-16, 60}});
  p.Part(robe, body);
  // Cutting the robe itself at height 7 gives a hem that follows the slanted sides exactly.
  p.Part(Intersect(robe, p.Below(7)), p.spec.figure.accent);
  p.Part(p.Rounded(-2, 32, 3.5f, 26, 1), p.spec.figure.accent);
  // The shoulders go on after the front strip, whose top reaches y = 58, and hide its end.
  p.Part(p.Rounded(0, 55, 17, 8, 6), body);
  HumanHead(p, 73);
  return {{-24, 44}, {20, 40}};
}

Hands Scarecrow(const Painter& p) {
  const Color body = p.spec.fill;
  p.Part(p.Seg(0, 1, 0, 66, 3), kWood);
  p.Part(p.Seg(-31, 56, 31, 56, 3), kWood);
  p.Part(p.P({{-18, 61}, {18, 61}, {20, 28}, {14, 24}, {8, 30}, {2, 23}, {-4, 30}, {-10, 24}, {-16, 29}, {-20, 28}}), body);
  p.Part(p.Seg(-14, 57, -27, 56, 5), body);
  p.Part(p.Seg(14, 57, 27, 56, 5), body);
  p.Part(p.Rounded(7, 43, 5, 5, 1), p.spec.figure.accent);
  p.Part(p.P({{-28, 52}, {-38, 49}, {-36, 56}, {-39, 62}, {-28, 60}}), kStraw);
  p.Part(p.P({{28, 52}, {38, 49}, {36, 56}, {39, 62}, {28, 60}}), kStraw);
  p.Layer(FigurePart::Head);
  p.Part(p.Disc(0, 74, 13), Color::FromRgba8(0xCD, 0xB4, 0x8A));
  p.Flat(p.Disc(-7, 76, 2.6f), kOutline);
  p.Flat(p.Disc(1, 76, 2.6f), kOutline);
  for (int i = 0; i < 4; ++i) p.Flat(p.Seg(-9 + i * 4.f, 68, -7 + i * 4.f, 70.5f, 0.7f), kOutline);
  p.Flat(p.Seg(-9, 69, 4, 69, 0.6f), kOutline);
  return {{-30, 56}, {30, 56}};
}

// Goblins and their kin: short, big-eared, green.
Hands Goblin(const Painter& p, bool legs) {
  const Color skin = p.spec.figure.skin;
  const Color body = p.spec.fill;
  p.Part(p.Seg(11, 40, 18, 28, 4), Shade(skin, 0.85f));
  if (legs) {
    p.Part(p.Rounded(6, 9, 5, 9, 3), Shade(skin, 0.8f));
    p.Part(p.Rounded(-7, 9, 5, 9, 3), Shade(skin, 0.9f));
    p.Part(p.Rounded(-9, 2.5f, 7, 3, 2), kBoot);
    p.Part(p.Rounded(5, 2.5f, 6, 3, 2), kBoot);
  }
  p.Part(p.Rounded(0, 30, 14, 13, 7), body);
  p.Part(p.P({{-13, 22}, {13, 22}, {9, 12}, {0, 16}, {-9, 12}}), p.spec.figure.accent);
  p.Layer(FigurePart::Head);
  p.Part(p.P({{-11, 60}, {-31, 69}, {-13, 51}}), skin);
  p.Part(p.P({{11, 60}, {29, 67}, {12, 51}}), Shade(skin, 0.9f));
  p.Part(p.Disc(0, 56, 14.5f), skin);
  p.Flat(p.Disc(-8, 58, 3.4f), Color::FromRgba8(0xFF, 0xE0, 0x4A));
  p.Flat(p.Disc(-1, 58, 3.4f), Color::FromRgba8(0xFF, 0xE0, 0x4A));
  // The pupils land at -8.8 and -1.8, each slightly forward of its yellow disc, because the gap of
  // 7 in Eyes equals the gap between the discs.
  p.Eyes(-8.8f, 58, 1.5f, kOutline);
  p.Flat(p.Seg(-11, 49, -3, 48, 1.0f), kOutline);
  return {{-20, 32}, {18, 28}};
}

// Takes the painter by value, so the shift and shrink for the goblin stay local. The mount is
// painted far legs, trunk, near legs, then head, and the goblin goes on top of it.
Hands Rider(Painter p) {
  const Color fur = Color::FromRgba8(0x8C, 0x8F, 0x99);
  p.Part(p.Seg(26, 24, 40, 36, 4), Shade(fur, 0.85f));
  for (float x : {18.f, -14.f}) p.Part(p.Seg(x + 4, 20, x + 6, 2, 4), Shade(fur, 0.8f));
  p.Part(p.Oval(4, 24, 28, 12), fur);
  for (float x : {14.f, -18.f}) p.Part(p.Seg(x, 20, x - 2, 2, 4), fur);
  p.Part(p.P({{-20, 30}, {-46, 24}, {-44, 18}, {-24, 16}}), fur);
  p.Part(p.Disc(-24, 30, 10), fur);
  p.Part(p.P({{-28, 36}, {-24, 46}, {-18, 36}}), Shade(fur, 0.8f));
  p.Flat(p.Disc(-30, 31, 2), Color::FromRgba8(0xFF, 0xE0, 0x4A));
  p.Flat(p.Disc(-45, 22, 2.2f), kOutline);
  // The offset has to be added before k shrinks, as the 22 units are measured in the mount's
  // scale.
  p.oy += 22 * p.k;
  p.k *= 0.85f;
  Hands h = Goblin(p, false);
  // Goblin left the shared layer on Head; this puts it back for the caller too.
  p.Layer(FigurePart::Body);
  // Hands are reported in the caller's frame.
  h.front = {h.front.x * 0.85f, 22 + h.front.y * 0.85f};
  h.back = {h.back.x * 0.85f, 22 + h.back.y * 0.85f};
  return h;
}

Hands Brute(const Painter& p) {
  const Color skin = p.spec.figure.skin;
  const Color body = p.spec.fill;
  p.Part(p.Seg(24, 58, 32, 32, 8), Shade(skin, 0.82f));
  p.Part(p.Disc(32, 30, 7), Shade(skin, 0.78f));
  p.Part(p.Rounded(11, 14, 8, 14, 4), Shade(skin, 0.78f));
  p.Part(p.Rounded(-11, 14, 8, 14, 4), Shade(skin, 0.88f));
  p.Part(p.Rounded(0, 46, 26, 20, 12), skin);
  p.Part(p.P({{-24, 34}, {24, 34}, {20, 18}, {-20, 18}}), body);
  p.Part(p.Rounded(0, 34, 25, 3.5f, 1.5f), p.spec.figure.accent);
  p.Layer(FigurePart::Head);
  p.Part(p.Disc(-3, 72, 11.5f), skin);
  p.Part(p.Rounded(-5, 76, 10, 2.5f, 1.5f), Shade(skin, 0.6f));
  p.Flat(p.Disc(-9, 72, 1.9f), Color::FromRgba8(0xE2, 0x3B, 0x3B));
  p.Flat(p.Disc(-2, 72, 1.9f), Color::FromRgba8(0xE2, 0x3B, 0x3B));
  p.Part(p.P({{-11, 65}, {-9, 71}, {-7, 65}}), kBone);
  p.Part(p.P({{-2, 65}, {0, 71}, {2, 65}}), kBone);
  return {{-32, 34}, {32, 30}};
}

// Draws a bat around (x, y) at relative scale k. The work is done on a copy, and the offset uses
// the parent's scale, so two bats can be placed without affecting each other.
void Bat(const Painter& p, float x, float y, float k) {
  Painter b = p;
  b.ox += x * p.k;
  b.oy += y * p.k;
  b.k *= k;
  const Color body = p.spec.fill, wing = Shade(p.spec.fill, 0.7f);
  b.Part(b.P({{-8, 4}, {-44, 20}, {-38, 4}, {-42, -8}, {-28, -6}, {-22, -14}, {-8, -6}}), wing);
  b.Part(b.P({{8, 4}, {44, 20}, {38, 4}, {42, -8}, {28, -6}, {22, -14}, {8, -6}}), Shade(wing, 0.9f));
  b.Part(b.P({{-10, 6}, {-12, 20}, {-3, 10}}), body);
  b.Part(b.P({{10, 6}, {12, 20}, {3, 10}}), body);
  b.Part(b.Disc(0, 0, 12), body);
  b.Flat(b.Disc(-5, 2, 2.4f), Color::FromRgba8(0xFF, 0x4D, 0x4D));
  b.Flat(b.Disc(3, 2, 2.4f), Color::FromRgba8(0xFF, 0x4D, 0x4D));
  b.Part(b.P({{-4, -5}, {-2, -10}, {0, -5}}), kBone);
}

Hands Flier(const Painter& p) {
  // The small bat flaps on its own, as a head would nod.
  p.Layer(FigurePart::Head);
  Bat(p, 16, 78, 0.55f);
  p.Layer(FigurePart::Body);
  Bat(p, -4, 50, 1);
  return {{-30, 50}, {30, 50}};
}

Hands Slime(const Painter& p) {
  const Color body = p.spec.fill;
  // Joining the two shapes before painting gives one outline around the whole blob instead of a
  // line where they overlap.
  Sdf blob = Union(p.Rounded(0, 17, 32, 17, 16), p.Disc(0, 30, 22));
  p.Part(blob, body);
  p.Flat(p.Oval(-12, 40, 7, 4.5f), Color{1, 1, 1, 0.45f});
  p.Part(p.Disc(-11, 28, 5.5f), kWhite);
  p.Part(p.Disc(3, 28, 5.5f), kWhite);
  p.Flat(p.Disc(-12.5f, 27, 2.6f), kOutline);
  p.Flat(p.Disc(1.5f, 27, 2.6f), kOutline);
  // The disc is centred at 18 and cut at 17, which leaves a mouth with a flat top and a round
  // bottom.
  p.Flat(Intersect(p.Disc(-4, 18, 6), p.Below(17)), Shade(body, 0.45f));
  return {{-30, 20}, {30, 20}};
}

// The glow comes first so that the robe covers its middle. Robe leaves the layer on Head, so the
// skull painted over the human face moves with the head.
Hands Lich(const Painter& p) {
  p.Aura(0, 52, 58, Color{p.spec.figure.accent.r, p.spec.figure.accent.g, p.spec.figure.accent.b, 0.55f});
  Hands h = Robe(p);
  p.Part(p.Disc(0, 75, 13), kBone);
  p.Part(p.Rounded(-1, 63, 8, 4, 2), kBone);
  p.Flat(p.Disc(-7, 76, 3.6f), kOutline);
  p.Flat(p.Disc(1, 76, 3.6f), kOutline);
  p.Flat(p.Disc(-7, 76, 1.5f), p.spec.figure.accent);
  p.Flat(p.Disc(1, 76, 1.5f), p.spec.figure.accent);
  for (int i = 0; i < 3; ++i) p.Flat(p.Seg(-6 + i * 3.f, 61, -6 + i * 3.f, 65, 0.7f), kOutline);
  return h;
}

// --- back items, headgear and weapons --------------------------------------------

void Cape(const Painter& p) {
  p.Part(p.P({{-10, 62}, {14, 62}, {28, 14}, {14, 18}, {4, 12}}), p.spec.figure.accent);
}

// The quiver's rotation is around the canvas centre; move it to the back.
void Quiver(const Painter& p) {
  Sdf q = Rotate(Box({0, 0}, {p.L(5.5f), p.L(16)}, p.L(3)), -22);
  Vector2 c = p.V(17, 64);
  p.Part(p.Seg(14, 76, 19, 90, 1.3f), kWood);
  p.Part(p.Seg(20, 74, 27, 87, 1.3f), kWood);
  p.Part(p.P({{15, 88}, {17, 96}, {22, 89}}), p.spec.figure.accent);
  p.Part(p.P({{23, 85}, {28, 92}, {30, 84}}), p.spec.figure.accent);
  // Painted after the arrows, so the case hides the lower ends of their shafts. Subtracting c
  // moves the already rotated box to the back.
  p.Part([=](Vector2 v) { return q(v - c); }, kLeather);
}

// Handles just the items held in front of the body. PaintFigure paints the quiver and the cape
// earlier, since they must lie behind it.
void Offhand(const Painter& p, std::string_view name, Vector2 back) {
  if (name == "buckler") {
    p.Part(p.Disc(back.x - 2, back.y + 4, 12), kMetal);
    p.Part(p.Disc(back.x - 2, back.y + 4, 8.5f), p.spec.figure.accent);
    p.Part(p.Disc(back.x - 2, back.y + 4, 3), kMetal);
  } else if (name == "towershield") {
    Sdf shield = Shield(p.V(back.x - 8, back.y + 2), p.L(15), p.L(24));
    p.Part(shield, kMetal);
    p.Part(Shield(p.V(back.x - 8, back.y + 3), p.L(10.5f), p.L(18)), p.spec.figure.accent);
    p.Part(p.Rounded(back.x - 8, back.y + 4, 2, 11, 1), kMetal);
    p.Part(p.Rounded(back.x - 8, back.y + 8, 7, 2, 1), kMetal);
  }
}

// The y is the centre of the head, and pieces are placed relative to it, so the same item fits
// kinds of different height. "none" and unknown names draw nothing.
void Headgear(const Painter& p, std::string_view name, float y) {
  const Color accent = p.spec.figure.accent, body = p.spec.fill;
  if (name == "helmet") {
    p.Part(p.P({{-4, y + 14}, {2, y + 26}, {8, y + 16}}), accent);
    // The plume is painted before this dome, which hides its root. The cut at y + 4 keeps the
    // helmet clear of the eyes.
    p.Part(Intersect(p.Disc(0, y, 15.5f), p.Above(y + 4)), kMetal);
    p.Part(p.Rounded(-1, y + 4, 16, 2.2f, 1), Shade(kMetal, 0.85f));
  } else if (name == "kabuto") {
    p.Part(Intersect(p.Disc(0, y, 15.5f), p.Above(y + 4)), Shade(body, 0.6f));
    p.Part(p.P({{4, y + 4}, {17, y + 4}, {21, y - 8}, {8, y - 8}}), Shade(body, 0.5f));
    p.Part(p.P({{-2, y + 10}, {-16, y + 28}, {-6, y + 12}}), accent);
    p.Part(p.P({{2, y + 10}, {14, y + 28}, {6, y + 12}}), accent);
    p.Part(p.Disc(0, y + 11, 3.2f), accent);
  } else if (name == "hood") {
    // The cloth has radius 16 and covers the whole head, so the face and eyes have to be painted
    // again on top of it.
    p.Part(Union(p.Disc(1, y + 1, 16), p.P({{4, y + 14}, {24, y + 8}, {12, y - 6}})), Shade(body, 0.9f));
    p.Part(p.Disc(-4, y - 1, 11.5f), p.spec.figure.skin);
    p.Eyes(-10, y - 1, 2.2f, kOutline);
  } else if (name == "hat") {
    p.Part(p.Oval(0, y + 8, 22, 4), Shade(body, 0.7f));
    p.Part(p.Rounded(1, y + 14, 11, 7, 4), Shade(body, 0.7f));
    p.Part(p.P({{6, y + 16}, {22, y + 30}, {12, y + 14}}), accent);
  } else if (name == "mitre") {
    p.Part(p.P({{-11, y + 8}, {11, y + 8}, {8, y + 28}, {0, y + 36}, {-8, y + 28}}), kWhite);
    p.Part(p.Rounded(0, y + 21, 2.2f, 9, 0.8f), accent);
    p.Part(p.Rounded(0, y + 22, 6, 2.2f, 0.8f), accent);
    p.Part(p.Rounded(0, y + 9, 12, 2.4f, 1), accent);
  } else if (name == "hair") {
    // The union keeps the cap above the brow plus a patch at the back of the head; the rest of the
    // disc is cut away to leave the face open.
    p.Part(Intersect(p.Disc(1, y + 1, 14.5f), Union(p.Above(y + 5), p.P({{4, y + 8}, {18, y + 8}, {16, y - 8}, {6, y - 6}}))),
           Color::FromRgba8(0x6A, 0x3E, 0x22));
    p.Part(p.Rounded(0, y + 9, 15, 2.4f, 1), accent);
  } else if (name == "straw") {
    p.Part(p.Oval(0, y + 9, 25, 4.5f), kStraw);
    p.Part(p.P({{-11, y + 11}, {11, y + 11}, {3, y + 24}, {-3, y + 24}}), kStraw);
    p.Part(p.Rounded(0, y + 12, 10.5f, 1.8f, 0.8f), p.spec.figure.accent);
  } else if (name == "crown") {
    p.Part(p.P({{-12, y + 9}, {12, y + 9}, {14, y + 24}, {7, y + 16}, {0, y + 26}, {-7, y + 16}, {-14, y + 24}}),
           Color::FromRgba8(0xF5, 0xC5, 0x42));
    p.Part(p.Disc(0, y + 14, 2.5f), Color::FromRgba8(0xE2, 0x3B, 0x5A));
  } else if (name == "horns") {
    p.Part(p.P({{-6, y + 8}, {-18, y + 22}, {-10, y + 6}}), kBone);
    p.Part(p.P({{6, y + 8}, {16, y + 22}, {10, y + 6}}), kBone);
  }
}

// Shapes are offsets from the front hand, and negative x points forward. The back hand matters
// just for the twin spear, and the drum's body is fixed to the torso while its stick follows the
// hand.
void Weapon(const Painter& p, std::string_view name, Vector2 hand, Vector2 back) {
  const Color accent = p.spec.figure.accent;
  const float hx = hand.x, hy = hand.y;
  if (name == "sword") {
    p.Part(p.P({{hx - 2, hy + 4}, {hx + 3, hy + 6}, {hx - 10, hy + 44}, {hx - 12, hy + 36}}), kMetal);
    p.Part(p.Seg(hx - 8, hy + 2, hx + 7, hy + 8, 2.2f), accent);
    p.Part(p.Seg(hx + 1, hy + 4, hx + 3, hy - 2, 1.8f), kLeather);
  } else if (name == "katana") {
    p.Part(p.P({{hx - 1, hy + 3}, {hx + 2, hy + 5}, {hx - 20, hy + 42}, {hx - 25, hy + 46}, {hx - 22, hy + 40}}), kMetal);
    p.Part(p.Disc(hx, hy + 4, 3.2f), accent);
    p.Part(p.Seg(hx + 2, hy + 1, hx + 7, hy - 9, 1.8f), Color::FromRgba8(0x2A, 0x22, 0x30));
  } else if (name == "bow") {
    const Vector2 c{hx + 14, hy + 4};
    const float r = 24;
    // Distance to a circle's line, thickened by t on both sides. The captured values are already
    // in pixels, so the lambda needs nothing from the painter.
    Sdf ring = [=, cc = p.V(c.x, c.y), rr = p.L(r), t = p.L(2.4f)](Vector2 v) { return std::fabs(Length(v - cc) - rr) - t; };
    // Keeps the part of the ring more than 10 units in front of its centre, which leaves the bow's
    // arc.
    p.Part(Intersect(ring, [cx = p.V(c.x - 10, 0).x](Vector2 v) { return v.x - cx; }), kWood);
    // Half the string's length: at 10 units from the centre of a circle of radius 24 it is
    // sqrt(576 - 100), about 21.8. The 100 is the square of that 10, so the two must change
    // together.
    const float dy = std::sqrt(r * r - 100);
    p.Flat(p.Seg(c.x - 10, c.y - dy, c.x - 10, c.y + dy, 0.7f), kWhite);
    p.Part(p.Seg(c.x - 10, c.y, c.x + 18, c.y, 1.1f), kWood);
    p.Part(p.P({{c.x - 16, c.y}, {c.x - 9, c.y + 3.5f}, {c.x - 9, c.y - 3.5f}}), kMetal);
    p.Part(p.P({{c.x + 14, c.y}, {c.x + 20, c.y + 4}, {c.x + 20, c.y - 4}}), accent);
    p.Part(p.Disc(hx, hy + 2, 4.5f), p.spec.figure.skin);
  } else if (name == "spear" || name == "twinspear") {
    // A positive lean tips the spear forward. With x = -24 and lean = 4, the butt is at -22.8, the
    // shaft's top at -28 and the point at -28.4.
    auto spear = [&](float x, float y, float lean) {
      p.Part(p.Seg(x + lean * 0.3f, y - 36, x - lean, y + 44, 2), kWood);
      p.Part(p.P({{x - lean - 4, y + 42}, {x - lean + 4, y + 42}, {x - lean * 1.1f, y + 58}}), kMetal);
      p.Part(p.Seg(x - lean - 3, y + 40, x - lean + 3, y + 40, 1.4f), accent);
    };
    if (name == "twinspear") spear(back.x, back.y, -4);
    spear(hx, hy, 4);
  } else if (name == "holystaff" || name == "orbstaff") {
    p.Part(p.Seg(hx, hy - 40, hx - 2, hy + 44, 2.3f), kWood);
    if (name == "holystaff") {
      p.Part(p.Rounded(hx - 2, hy + 52, 2.6f, 10, 1), Color::FromRgba8(0xF5, 0xC5, 0x42));
      p.Part(p.Rounded(hx - 2, hy + 54, 8, 2.6f, 1), Color::FromRgba8(0xF5, 0xC5, 0x42));
    } else {
      // The glow goes under the orb, so it shows just around it.
      p.Aura(hx - 2, hy + 49, 12, Color{accent.r, accent.g, accent.b, 0.8f});
      p.Part(p.Disc(hx - 2, hy + 49, 6), accent);
      p.Flat(p.Disc(hx - 4, hy + 51, 2), Color{1, 1, 1, 0.7f});
    }
  } else if (name == "drum") {
    p.Part(p.Rounded(-3, 40, 15, 10, 4), accent);
    p.Part(p.Oval(-3, 50, 15, 3.5f), kWhite);
    for (int i = 0; i < 3; ++i) p.Flat(p.Seg(-14 + i * 11.f, 32, -9 + i * 11.f, 48, 0.8f), kWhite);
    p.Part(p.Seg(hx, hy, hx + 14, hy + 12, 1.6f), kWood);
    p.Part(p.Disc(hx + 15, hy + 13, 2.6f), kWhite);
  } else if (name == "club") {
    // Handle and head are joined first, so the outline runs around the club without crossing it.
    p.Part(Union(p.Seg(hx, hy - 4, hx - 6, hy + 22, 3), p.Seg(hx - 6, hy + 22, hx - 9, hy + 36, 7)), kWood);
    p.Part(p.P({{hx - 16, hy + 32}, {hx - 22, hy + 36}, {hx - 15, hy + 38}}), kBone);
  } else if (name == "sling") {
    p.Part(p.Seg(hx, hy, hx - 10, hy + 24, 1), kLeather);
    p.Part(p.Disc(hx - 11, hy + 26, 4.5f), Color::FromRgba8(0x9A, 0x9A, 0xA4));
  }
}

}  // namespace

// Read from the table, so a new row appears here by itself. The list is built on the first call
// and then kept, so the returned reference stays valid.
const std::vector<std::string>& FigureKindNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const KindDefault& k : kKinds) v.push_back(k.kind);
    return v;
  }();
  return names;
}

// Written by hand, unlike the kinds: a new branch in Headgear must be added here too. Some
// entries, such as "hat" and "horns", are no kind's default.
const std::vector<std::string>& FigureHeadNames() {
  static const std::vector<std::string> names = {"none", "helmet", "kabuto", "hood", "hat", "mitre", "hair", "straw", "crown", "horns"};
  return names;
}

const std::vector<std::string>& FigureWeaponNames() {
  static const std::vector<std::string> names = {"none", "sword", "katana", "bow", "spear", "twinspear", "holystaff", "orbstaff",
                                                 "drum", "club", "sling"};
  return names;
}

const std::vector<std::string>& FigureOffhandNames() {
  static const std::vector<std::string> names = {"none", "buckler", "towershield", "quiver", "cape"};
  return names;
}

// Matching is exact and case-sensitive. Fields not named in the table, such as colours, keep the
// defaults of FigureParts.
FigureParts DefaultFigure(std::string_view kind) {
  const KindDefault* found = &kKinds[0];
  for (const KindDefault& k : kKinds)
    if (kind == k.kind) found = &k;
  FigureParts parts;
  parts.kind = found->kind;
  parts.head = found->head;
  parts.weapon = found->weapon;
  parts.offhand = found->offhand;
  return parts;
}

namespace {

// Where a kind's head sits and its front arm hangs, in figure units.
struct KindFrame {
  float headY = 75;
  Vector2 shoulder{-13, 58};
};

// Repeats positions used inside the builds, so a build and its row must change together. "boss"
// has no row and takes the default 75, which is where Lich puts its skull.
KindFrame FrameOf(std::string_view kind) {
  if (kind == "healer" || kind == "caster") return {73, {-13, 58}};
  if (kind == "scarecrow") return {74, {0, 56}};
  if (kind == "raider") return {56, {-10, 40}};
  // The goblin's head and shoulder moved by Rider's shift and shrink: 22 + 56 * 0.85 = 69.6 for
  // the head.
  if (kind == "rider") return {22 + 56 * 0.85f, {-8.5f, 22 + 40 * 0.85f}};
  if (kind == "brute") return {72, {-22, 58}};
  if (kind == "flier") return {50, {0, 50}};
  if (kind == "slime") return {32, {0, 30}};
  return {};
}

// Pixels per figure unit and the feet's line from the canvas centre.
struct FigureScale {
  float s;
  float ground;
};

// Takes the tighter of width and height so that the figure fits both ways. A 184 by 240 canvas
// with ground 0.1 leaves 24 pixels below the feet; the scale is min(2, 216 / 104) = 2 and the
// feet's line is -120 + 24 = -96.
FigureScale ScaleOf(const FigureParts& f, int w, int h) {
  const float groundFromBottom = std::clamp(f.ground, 0.0f, 0.5f) * h;
  return {std::min(w / 92.0f, (h - groundFromBottom) / 104.0f), -h * 0.5f + groundFromBottom};
}

}  // namespace

const char* FigurePartName(FigurePart part) {
  switch (part) {
    case FigurePart::Body: return "body";
    case FigurePart::Head: return "head";
    case FigurePart::Weapon: return "weapon";
  }
  // Reached just by a value outside the enum.
  return "body";
}

// Returns the part's pivot as a fraction of the image, measured from the left and the bottom. For
// a soldier's head on a 184 by 240 image with ground 0.1 that is x = 0.5, y = (-96 + 124 + 120) /
// 240, about 0.62. It uses the size in the spec while PaintFigure uses the canvas, so they agree
// as long as the proportions are equal.
Vector2 FigureJoint(const SpritePaintSpec& spec, FigurePart part) {
  const FigureParts& f = spec.figure;
  const FigureScale fs = ScaleOf(f, spec.width, spec.height);
  const KindFrame frame = FrameOf(f.kind);
  Vector2 at{0, 0};
  // Thirteen units under the head's centre is about its lower edge, so the head turns at the neck.
  // The body keeps the point between the feet.
  if (part == FigurePart::Head) at = {0, frame.headY - 13};
  if (part == FigurePart::Weapon) at = frame.shoulder;
  return {(at.x * fs.s + spec.width * 0.5f) / float(spec.width), (fs.ground + at.y * fs.s + spec.height * 0.5f) / float(spec.height)};
}

// A negative onlyPart paints the whole figure; otherwise it is the number of one FigurePart. The
// full walk still runs in that case and strokes of other parts are skipped, so shapes land in the
// same place in either mode.
void PaintFigure(Canvas& cv, const SpritePaintSpec& spec, int onlyPart) {
  const FigureParts& f = spec.figure;
  // About 100 figure units stand between the feet and the canvas top.
  const FigureScale fs = ScaleOf(f, cv.w, cv.h);
  Painter::Layering layering{onlyPart, int(FigurePart::Body)};
  Painter p{cv, spec, fs.s, fs.ground};
  p.layers = &layering;
  const std::string& kind = f.kind;
  const KindFrame frame = FrameOf(kind);
  const bool flier = kind == "flier";
  // Drawn while the layer is Body, so the shadow stays with the body when parts are painted
  // separately.
  p.Shadow(flier ? 16 : kind == "brute" || kind == "rider" || kind == "slime" ? 32 : 24);

  if (f.offhand == "quiver") Quiver(p);
  if (f.offhand == "cape") Cape(p);
  Hands hands;
  if (kind == "healer" || kind == "caster") {
    hands = Robe(p);
  } else if (kind == "boss") {
    hands = Lich(p);
  } else if (kind == "scarecrow") {
    hands = Scarecrow(p);
  } else if (kind == "raider") {
    hands = Goblin(p, true);
  } else if (kind == "rider") {
    hands = Rider(p);
  } else if (kind == "brute") {
    hands = Brute(p);
  } else if (kind == "flier") {
    hands = Flier(p);
  } else if (kind == "slime") {
    hands = Slime(p);
  } else {
    hands = Soldier(p);
  }
  // Set explicitly, because builds end on different layers.
  p.Layer(FigurePart::Head);
  Headgear(p, f.head, frame.headY);
  p.Layer(FigurePart::Body);
  if (f.offhand == "buckler" || f.offhand == "towershield") Offhand(p, f.offhand, hands.back);
  // The front arm, what it holds and its hand swing together from the shoulder.
  p.Layer(FigurePart::Weapon);
  // Fliers and slimes have no hand to hold anything, so a weapon named in the spec is ignored for
  // them.
  const bool armed = f.weapon != "none" && !flier && kind != "slime";
  // Excludes the kinds with their own arm or none, so an unknown kind, drawn as a soldier, counts
  // as humanoid.
  const bool humanoid = kind != "scarecrow" && kind != "flier" && kind != "slime" && kind != "rider" && kind != "raider" && kind != "brute";
  if (humanoid) {
    // The front arm reaches toward where the weapon is held.
    const Color sleeve = spec.fill;
    // The arm is painted here and not in the build, so that it belongs to the Weapon part and
    // swings with what it holds.
    p.Part(p.Seg(frame.shoulder.x, frame.shoulder.y, hands.front.x, hands.front.y,
                 kind == "healer" || kind == "caster" || kind == "boss" ? 6 : 5),
           sleeve);
  } else if (kind == "raider" || kind == "rider") {
    // Rider shifted its own copy of the painter, so the same shift is repeated here. The arm's end
    // (-20, 32) then meets the hand that Rider reported.
    Painter q = p;
    if (kind == "rider") {
      q.oy += 22 * q.k;
      q.k *= 0.85f;
    }
    q.Part(q.Seg(-10, 40, -20, 32, 4), f.skin);
  } else if (kind == "brute") {
    p.Part(p.Seg(frame.shoulder.x, frame.shoulder.y, hands.front.x, hands.front.y, 8), f.skin);
  }
  if (armed) Weapon(p, f.weapon, hands.front, hands.back);
  // The hand comes last so that it closes over the grip. An armed scarecrow gets one too, while an
  // unarmed raider, rider or brute has just the arm.
  if (armed || humanoid) p.Part(p.Disc(hands.front.x, hands.front.y, kind == "brute" ? 7 : 4.5f), f.skin);
}

}  // namespace qm
