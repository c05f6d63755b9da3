/*
 * Turns a picture spec into the pixels of one texture area, working on a canvas of the area's size
 * and copying that over at the end. PaintSprite picks the route: dashes, figures, fortresses,
 * vortices and fields are painted and stored at once, while the other shapes get a body from
 * ShapeSdf, then decorations, a symbol from SymbolSdf and a text. Later layers cover earlier ones,
 * so that order matters. Shapes are distance functions, negative inside, measured in pixels from
 * the canvas centre with y upwards, whereas canvas rows count from the top.
 */
#include "engine/render/sprite_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/sprite_buildings.h"
#include "engine/render/sprite_field.h"
#include "engine/render/sprite_figure.h"
#include "engine/render/sprite_sdf.h"

namespace qm {

namespace {

using namespace paint;

// A symbol centred at c, fitting a square of half-size s.
Sdf SymbolSdf(std::string_view name, Vector2 c, float s) {
  if (name == "star") return Star({c.x, c.y - 0.08f * s}, s, 0.45f * s);
  if (name == "heart") return Heart({c.x, c.y + 0.05f * s}, s * 0.95f);
  if (name == "sword") {
    Sdf blade = UnitPolygon({{-0.17f, -0.35f}, {0.17f, -0.35f}, {0.17f, 0.66f}, {0, 0.98f}, {-0.17f, 0.66f}}, {0, 0}, s, s);
    Sdf guard = Box({0, -0.42f * s}, {0.48f * s, 0.1f * s}, 0.04f * s);
    Sdf grip = Box({0, -0.68f * s}, {0.1f * s, 0.2f * s}, 0);
    Sdf pommel = Circle({0, -0.9f * s}, 0.11f * s);
    // The sword is built upright around the origin, turned there and then moved by sampling at p -
    // c; turned after the move, it would also swing around the canvas centre. Its pommel reaches
    // 0.9 + 0.11 = 1.01 s, within the 1.05 s that PaintSprite allows a symbol.
    Sdf sword = Rotate(Union(Union(blade, guard), Union(grip, pommel)), -45);
    return [=](Vector2 p) { return sword(p - c); };
  }
  if (name == "shield") return Shield(c, 0.85f * s, s);
  if (name == "bolt")
    return UnitPolygon({{0.25f, 1}, {-0.6f, -0.1f}, {-0.05f, -0.1f}, {-0.3f, -1}, {0.6f, 0.15f}, {0.05f, 0.15f}}, c, s, s);
  if (name == "drop") return Union(Circle({c.x, c.y - 0.32f * s}, 0.62f * s), UnitPolygon({{-0.55f, -0.05f}, {0.55f, -0.05f}, {0, 1}}, c, s, s));
  if (name == "flame")
    return UnitPolygon({{0, 1}, {0.35f, 0.45f}, {0.62f, 0.1f}, {0.58f, -0.5f}, {0.22f, -0.92f}, {-0.22f, -0.92f},
                        {-0.58f, -0.5f}, {-0.62f, 0.05f}, {-0.38f, 0.35f}, {-0.22f, 0.02f}, {-0.1f, 0.55f}},
                       c, s, s);
  if (name == "crown")
    return UnitPolygon({{-0.95f, -0.65f}, {0.95f, -0.65f}, {0.95f, 0.6f}, {0.48f, 0.1f}, {0, 0.8f}, {-0.48f, 0.1f}, {-0.95f, 0.6f}}, c, s, s);
  if (name == "gem") return Gem(c, s, 0.85f * s);
  if (name == "plus") return Union(Box(c, {0.3f * s, 0.88f * s}, 0.08f * s), Box(c, {0.88f * s, 0.3f * s}, 0.08f * s));
  if (name == "house") return UnitPolygon({{-0.78f, -0.9f}, {0.78f, -0.9f}, {0.78f, 0.15f}, {0, 0.9f}, {-0.78f, 0.15f}}, c, s, s);
  if (name == "tower")
    return UnitPolygon({{-0.6f, -0.95f}, {0.6f, -0.95f}, {0.5f, 0.45f}, {0.72f, 0.45f}, {0.72f, 0.95f}, {0.42f, 0.95f},
                        {0.42f, 0.72f}, {0.14f, 0.72f}, {0.14f, 0.95f}, {-0.14f, 0.95f}, {-0.14f, 0.72f}, {-0.42f, 0.72f},
                        {-0.42f, 0.95f}, {-0.72f, 0.95f}, {-0.72f, 0.45f}, {-0.5f, 0.45f}},
                       c, s, s);
  if (name == "moon") return Subtract(Circle(c, 0.88f * s), Circle({c.x + 0.38f * s, c.y + 0.28f * s}, 0.72f * s));
  if (name == "arrow")
    return UnitPolygon({{0, 1}, {0.8f, 0.15f}, {0.3f, 0.15f}, {0.3f, -0.95f}, {-0.3f, -0.95f}, {-0.3f, 0.15f}, {-0.8f, 0.15f}}, c, s, s);
  if (name == "leaf") {
    // Two circles of radius 1.05 s set 0.55 s to either side overlap in a lens 0.5 s to each side
    // and about 0.89 s up and down, which is then tilted.
    Sdf vesica = Intersect(Circle({-0.55f * s, 0}, 1.05f * s), Circle({0.55f * s, 0}, 1.05f * s));
    Sdf leaf = Rotate(vesica, 35);
    return [=](Vector2 p) { return leaf(p - c); };
  }
  // Taking the distance from a circle of radius 0.66 s and subtracting 0.22 s leaves a band from
  // 0.44 s to 0.88 s.
  if (name == "ring") return [=](Vector2 p) { return std::fabs(Length(p - c) - 0.66f * s) - 0.22f * s; };
  if (name == "skull") {
    Sdf head = Union(Circle({c.x, c.y + 0.15f * s}, 0.78f * s), Box({c.x, c.y - 0.6f * s}, {0.42f * s, 0.3f * s}, 0.1f * s));
    // The eyes are cut out of the head, so the body beneath shows through them.
    Sdf eyes = Union(Circle({c.x - 0.3f * s, c.y + 0.1f * s}, 0.2f * s), Circle({c.x + 0.3f * s, c.y + 0.1f * s}, 0.2f * s));
    return Subtract(head, eyes);
  }
  // An empty function marks an unknown name; PaintSprite tests for it and leaves the symbol out.
  return nullptr;
}

// The shape's outer boundary inside a w x h area (origin at its centre).
Sdf ShapeSdf(const SpritePaintSpec& spec, float hx, float hy) {
  const std::string& s = spec.shape;
  // The star and heart use the smaller half size both ways and so keep their proportions, while
  // the polygon shapes stretch with hx and hy. A name without a branch ends as a plain box.
  const float m = std::min(hx, hy);
  if (s == "square" || s == "rect") return Box({0, 0}, {hx, hy}, 0);
  // A radius of 0 is a real choice and gives square corners; a negative one picks 28 % of the
  // smaller half size.
  if (s == "roundrect" || s == "portrait") return Box({0, 0}, {hx, hy}, spec.radius >= 0 ? spec.radius : m * 0.28f);
  if (s == "capsule") return Box({0, 0}, {hx, hy}, m);
  if (s == "circle" || s == "coin") return Ellipse(hx, hy);
  if (s == "diamond") return UnitPolygon({{0, 1}, {1, 0}, {0, -1}, {-1, 0}}, {0, 0}, hx, hy);
  if (s == "hexagon") return UnitPolygon({{-0.5f, 1}, {0.5f, 1}, {1, 0}, {0.5f, -1}, {-0.5f, -1}, {-1, 0}}, {0, 0}, hx, hy);
  if (s == "shield") return Shield({0, 0}, hx, hy);
  if (s == "banner") return UnitPolygon({{-1, 1}, {1, 1}, {1, -1}, {0, -0.5f}, {-1, -1}}, {0, 0}, hx, hy);
  if (s == "gem") return Gem({0, 0}, hx, hy);
  if (s == "star") return Star({0, -0.06f * hy}, m, 0.47f * m);
  if (s == "heart") return Heart({0, 0.04f * hy}, m);
  return Box({0, 0}, {hx, hy}, 0);
}

// The weights add up to 1, so white gives 1 and PaintSprite can split light fills from dark ones
// at 0.5. Alpha plays no part.
float Luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The mask placed centred on (cx, cy) in canvas pixels, with a dark rim.
void PaintMask(Canvas& cv, const CoverageMask& mask, float cx, float cy, const Color& color, const Color& rimColor, int rim) {
  // Converts from centre-based, y-up coordinates to the mask's top-left pixel. On a 64 x 64 canvas
  // a 20 x 10 mask at (0, 8) gets left = 32 - 10 = 22 and top = 32 - 8 - 5 = 19.
  const int left = static_cast<int>(std::lround(cv.w * 0.5f + cx - mask.width * 0.5f));
  const int top = static_cast<int>(std::lround(cv.h * 0.5f - cy - mask.height * 0.5f));
  auto at = [&](int mx, int my) -> int {
    // Reads outside the mask count as uncovered, which the rim pass relies on when it looks past
    // the mask's edges.
    if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) return 0;
    return mask.alpha[static_cast<size_t>(my) * mask.width + mx];
  };
  // The rim goes down first so the text covers its middle. Each pixel takes the strongest coverage
  // within `rim` pixels in both directions, which thickens the glyphs; the work per pixel grows
  // with the square of 2 * rim + 1. Both passes clip to the canvas, so an oversized mask is cut
  // off.
  for (int row = std::max(0, top - rim); row < std::min(cv.h, top + mask.height + rim); ++row)
    for (int x = std::max(0, left - rim); x < std::min(cv.w, left + mask.width + rim); ++x) {
      int m = 0;
      for (int dy = -rim; dy <= rim; ++dy)
        for (int dx = -rim; dx <= rim; ++dx) m = std::max(m, at(x - left + dx, row - top + dy));
      if (m > 0) cv.Over(x, row, rimColor, m / 255.0f);
    }
  for (int row = std::max(0, top); row < std::min(cv.h, top + mask.height); ++row)
    for (int x = std::max(0, left); x < std::min(cv.w, left + mask.width); ++x) {
      int a = at(x - left, row - top);
      if (a > 0) cv.Over(x, row, color, a / 255.0f);
    }
}

// A portrait's figure: painted at the inner panel's size in the spec's
// symbol colour (the fill is the card's own) and laid over the panel.
void PaintPortraitFigure(Canvas& cv, const SpritePaintSpec& spec, float hx, float hy) {
  SpritePaintSpec figure = spec;
  figure.shape = "figure";
  figure.fill = spec.symbolColor;
  // At least one pixel each way, so a tiny card still yields a usable canvas. The call below
  // leaves out the part number, so a portrait shows the whole figure whatever figurePart says.
  const int w = std::max(1, static_cast<int>(hx * 2)), h = std::max(1, static_cast<int>(hy * 2));
  Canvas sub(w, h);
  PaintFigure(sub, figure);
  // Standing on the panel's lower edge.
  const int left = (cv.w - w) / 2, top = std::max(0, static_cast<int>(cv.h * 0.5f + hy / 0.8f) - h);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      const Color& c = sub.px[static_cast<size_t>(row) * w + x];
      // Canvas colours are stored multiplied by their alpha, but Over takes a plain colour, so
      // they are divided back. Skipping empty pixels also avoids dividing by zero.
      if (c.a <= 0) continue;
      cv.Over(left + x, top + row, Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a}, 1);
    }
}

void Store(const Canvas& cv, Texture& target, const PixelRect& area) {
  for (int row = 0; row < cv.h; ++row)
    for (int x = 0; x < cv.w; ++x) {
      const Color& c = cv.px[static_cast<size_t>(row) * cv.w + x];
      auto b = [](float v) { return static_cast<uint8_t>(mathf::Clamp01(v) * 255.0f + 0.5f); };
      target.SetPixel(area.x + x, area.y + row, Rgba8{b(c.r), b(c.g), b(c.b), b(c.a)});
    }
}

}  // namespace

// Built on the first call and kept, so the reference stays valid. Listing a name doesn't make it
// paintable: a new shape also needs a branch in ShapeSdf or PaintSprite, or it comes out as a box.
const std::vector<std::string>& SpriteShapeNames() {
  static const std::vector<std::string> names = {"square", "rect", "roundrect", "capsule", "circle", "coin", "diamond", "hexagon",
                                                 "shield", "banner", "gem", "star", "heart", "portrait", "dash", "figure", "fortress", "vortex", "field"};
  return names;
}

// These names must match the branches of SymbolSdf; one listed here without a branch would pass
// IsSpriteSymbol and paint nothing.
const std::vector<std::string>& SpriteSymbolNames() {
  static const std::vector<std::string> names = {"star", "heart", "sword", "shield", "bolt", "drop", "flame", "crown", "gem",
                                                 "plus", "house", "tower", "moon", "arrow", "leaf", "ring", "skull"};
  return names;
}

// The match is exact, including case. PaintSprite doesn't call this itself, so callers who want to
// reject unknown names have to ask first.
bool IsSpriteShape(std::string_view name) {
  const auto& n = SpriteShapeNames();
  return std::find(n.begin(), n.end(), name) != n.end();
}

bool IsSpriteSymbol(std::string_view name) {
  const auto& n = SpriteSymbolNames();
  return std::find(n.begin(), n.end(), name) != n.end();
}

void PaintSprite(Texture& target, const PixelRect& area, const SpritePaintSpec& spec, const SpriteTextPainter* text) {
  if (area.width <= 0 || area.height <= 0) return;
  Canvas cv(area.width, area.height);

  if (spec.shape == "dash") {
    // Line texture: a solid dash over the left 60 % of the width, then a gap.
    const int dashEnd = std::max(1, static_cast<int>(std::lround(area.width * 0.6f)));
    for (int row = 0; row < cv.h; ++row)
      for (int x = 0; x < dashEnd; ++x) cv.Over(x, row, spec.fill, 1);
    Store(cv, target, area);
    return;
  }

  // These painters fill the canvas by themselves, so the spec's symbol and text are not drawn for
  // them.
  if (spec.shape == "figure" || spec.shape == "fortress" || spec.shape == "vortex" || spec.shape == "field") {
    if (spec.shape == "figure") PaintFigure(cv, spec, spec.figurePart);
    else if (spec.shape == "fortress") PaintFortress(cv, spec);
    else if (spec.shape == "field") PaintField(cv, spec);
    else PaintVortex(cv, spec);
    Store(cv, target, area);
    return;
  }

  const bool crisp = spec.shape == "square" || spec.shape == "rect";
  // Hard-edged shapes fill the area exactly; the others keep half a pixel for smoothing.
  const float margin = crisp ? 0.0f : 0.75f;
  const float hx = area.width * 0.5f - margin, hy = area.height * 0.5f - margin;
  const float size = std::min(area.width, area.height);
  // Line widths follow the shorter side but have a floor so small icons keep a visible edge: 64
  // pixels give an outline of 2.88 and a rim of 5.76, while 20 pixels fall back to 1.5 and 2.
  const float outlineWidth = std::max(1.5f, size * 0.045f);
  const float rim = std::max(2.0f, size * 0.09f);
  const Sdf body = ShapeSdf(spec, hx, hy);
  PaintBody(cv, body, spec.fill, spec.hasOutline ? &spec.outline : nullptr, outlineWidth, spec.twoTone, rim);

  // Decorations that tell the shapes apart beyond their silhouette.
  const Color innerTone = Luminance(spec.fill) > 0.5f ? Shade(spec.fill, 0.85f) : Tint(spec.fill, 0.18f);
  float symbolHalf = std::min(hx, hy) * 0.55f;
  bool figureShown = false;
  Vector2 symbolCentre{0, 0};
  if (spec.shape == "coin") {
    PaintBody(cv, Ellipse(hx * 0.7f, hy * 0.7f), innerTone, &spec.outline, outlineWidth * 0.6f, false, rim);
    symbolHalf = std::min(hx, hy) * 0.42f;
  } else if (spec.shape == "portrait") {
    const float inset = std::min(hx, hy) * 0.14f;
    // The panel's corners take 60 % of the card's radius, so they curve more tightly inside it.
    const float r = (spec.radius >= 0 ? spec.radius : std::min(hx, hy) * 0.28f) * 0.6f;
    PaintBody(cv, Box({0, 0}, {hx - inset, hy - inset}, r), innerTone, &spec.outline, outlineWidth * 0.6f, false, rim);
    symbolHalf = std::min(hx, hy) * 0.6f;
    if (!spec.figure.kind.empty()) {
      // A little inside the panel, which also keeps its painting cheap.
      PaintPortraitFigure(cv, spec, (hx - inset) * 0.8f, (hy - inset) * 0.8f);
      // A figure takes the symbol's place; the text is still painted over it.
      figureShown = true;
    }
  } else if (spec.shape == "gem") {
    PaintPlain(cv, UnitPolygon({{-0.5f, 0.8f}, {0.5f, 0.8f}, {0.72f, 0.38f}, {-0.72f, 0.38f}}, {0, 0}, hx, hy), Color{1, 1, 1, 0.35f});
  } else if (spec.shape == "shield") {
    symbolCentre = {0, hy * 0.08f};
    symbolHalf = std::min(hx, hy) * 0.5f;
  } else if (spec.shape == "banner") {
    // The banner's notch rises to half its lower half, so the symbol sits higher and smaller. With
    // hx = hy = 30 its centre is at 6.6 and its half size 10.5, which ends it at -3.9, well above
    // the notch at -15.
    symbolCentre = {0, hy * 0.22f};
    symbolHalf = std::min(hx, hy * 0.7f) * 0.5f;
  } else if (spec.shape == "star" || spec.shape == "heart") {
    symbolHalf = std::min(hx, hy) * 0.35f;
  }

  const std::string symbol = figureShown ? std::string() : spec.symbol;
  // Without a text painter no text will appear, so the symbol keeps its full size and place.
  const bool both = !symbol.empty() && !spec.text.empty() && text;
  if (both) {
    // The symbol moves up and shrinks so a text fits under it.
    symbolHalf *= 0.72f;
    symbolCentre.y += symbolHalf * 0.45f;
  }
  if (!symbol.empty()) {
    if (Sdf sym = SymbolSdf(symbol, symbolCentre, symbolHalf)) {
      const Color symbolOutline = spec.hasOutline ? spec.outline : Shade(spec.symbolColor, 0.3f);
      // Every symbol stays within its half size of the centre.
      const float symbolRim = std::max(1.2f, symbolHalf * 0.07f);
      PaintBody(cv, sym, spec.symbolColor, &symbolOutline, symbolRim, spec.twoTone, std::max(1.5f, symbolHalf * 0.14f), symbolCentre,
                symbolHalf * 1.05f + symbolRim);
    }
  }

  if (!spec.text.empty() && text) {
    // As large as fits the middle of the picture.
    const float boxW = std::max(4.0f, std::min(hx, hy) * 1.5f);
    const float boxH = std::max(4.0f, std::min(hx, hy) * (both ? 0.6f : 0.9f));
    // The height sets the first font size, and a mask that is too wide is rendered again smaller
    // instead of being scaled. If 28 pixels give a width of 60 for a box of 46.9, the second try
    // uses 21. Below 6 pixels it stops shrinking, so a long text may still overrun the box.
    int px = std::max(6, static_cast<int>(boxH));
    CoverageMask mask = text->RenderText(spec.text, px, true);
    if (mask.width > boxW && mask.width > 0) {
      px = std::max(6, static_cast<int>(px * boxW / mask.width));
      mask = text->RenderText(spec.text, px, true);
    }
    if (mask.width > 0 && mask.height > 0) {
      // Text under a symbol sits low so both read; alone it sits in the middle.
      const float cy = both ? symbolCentre.y - symbolHalf * 1.05f - mask.height * 0.25f : symbolCentre.y;
      PaintMask(cv, mask, symbolCentre.x, cy, spec.textColor, spec.outline, std::max(1, px / 12));
    }
  }
  Store(cv, target, area);
}

void PaintPlaceholder(Texture& target, const PixelRect& area) {
  // A quarter of the shorter side, so 64 pixels give squares of 16. The minimum of 1 prevents a
  // division by zero on areas narrower than 4.
  const int cell = std::max(1, std::min(area.width, area.height) / 4);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      target.SetPixel(area.x + x, area.y + y, magenta ? Rgba8{255, 0, 255, 255} : Rgba8{0, 0, 0, 255});
    }
}

}  // namespace qm
