/*
 * Draws labels through two least-recently-used caches, one of layouts and one of rendered runs.
 * DrawTextCopies gets the layout, collects a mask for each piece, then blends masks and underlines
 * at each offset; DrawText is the case of a single zero offset. The preferred sizes and LinkAt
 * read the same cached layouts, so they agree with what is drawn. Rectangles come in with y up,
 * while layouts and framebuffer rows count down from the top, and the conversion happens here.
 */
#include "engine/text/text_renderer.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/raster.h"

namespace qm {

namespace {

// Both caps count entries, not bytes; inserting into a full cache evicts the entries unused for
// longest.
constexpr size_t kLayoutCap = 1024;
constexpr size_t kRunCap = 8192;

// Appends the raw bytes, so two values share a key only when they are identical to the bit.
void AppendNumber(std::string& key, float v) {
  char buf[sizeof(float)];
  std::memcpy(buf, &v, sizeof v);
  key.append(buf, sizeof buf);
}

// Holds each TextStyle field along with the box size; a new field that affects layout must be
// added here, or labels would get each other's layouts. Colour belongs because pieces carry it.
// The text goes last, after a part of fixed length, so it cannot be mistaken for style bytes.
std::string LayoutKey(const TextStyle& s, std::string_view text, float width, float height) {
  std::string key;
  key.reserve(text.size() + 48);
  AppendNumber(key, static_cast<float>(s.fontSize));
  AppendNumber(key, s.color.r);
  AppendNumber(key, s.color.g);
  AppendNumber(key, s.color.b);
  AppendNumber(key, s.color.a);
  AppendNumber(key, s.lineSpacing);
  AppendNumber(key, width);
  AppendNumber(key, height);
  key.push_back(static_cast<char>(s.bold));
  key.push_back(static_cast<char>(s.alignment));
  key.push_back(static_cast<char>(s.horizontalOverflow));
  key.push_back(static_cast<char>(s.verticalOverflow));
  key.push_back(static_cast<char>(s.richText));
  key.append(text);
  return key;
}

}  // namespace

TextRenderer::TextRenderer() : TextRenderer(FindGameFont()) {}

TextRenderer::TextRenderer(const FontLocation& location) : fonts_(std::make_unique<FontLibrary>(location)) {}

TextRenderer::~TextRenderer() = default;

const TextLayout& TextRenderer::Layout(const TextStyle& style, std::string_view text, float width, float height) {
  const std::string key = LayoutKey(style, text, width, height);
  if (TextLayout* found = layouts_.Find(key)) return *found;
  TextLayout& made = layouts_.Insert(key, TextLayout::Build(*fonts_, style, text, width, height), kLayoutCap);
  stats_.layouts = layouts_.map.size();
  return made;
}

// Colour is left out of the key because a mask holds only coverage and is tinted when drawn, so a
// label and its rim share runs. The colon separates size from text: size 1 with "2x" must differ
// from size 12 with "x".
const CoverageMask& TextRenderer::Run(FontFace face, int size, const std::string& text) {
  std::string key;
  key.reserve(text.size() + 8);
  key.push_back(static_cast<char>(face));
  key.append(std::to_string(size));
  key.push_back(':');
  key.append(text);
  if (CoverageMask* found = runs_.Find(key)) {
    ++stats_.runHits;
    return *found;
  }
  ++stats_.runMisses;
  CoverageMask& made = runs_.Insert(key, fonts_->Render(face, size, text), kRunCap);
  stats_.runs = runs_.map.size();
  return made;
}

void TextRenderer::DrawText(Framebuffer& fb, const Rect& rect, const TextStyle& style, std::string_view text, const Rect* clip) {
  const Vector2 here[] = {{0, 0}};
  DrawTextCopies(fb, rect, here, style, text, clip);
}

void TextRenderer::DrawTextCopies(Framebuffer& fb, const Rect& rect, std::span<const Vector2> offsets, const TextStyle& style,
                                  std::string_view text, const Rect* clip) {
  if (offsets.empty() || text.empty() || style.color.a <= 0 || !ok()) return;
  // The copies share the box's size, so one layout and one mask per piece serve them all.
  const TextLayout& layout = Layout(style, text, rect.width, rect.height);
  pieceMasks_.clear();
  // The pointers survive later insertions because unordered_map does not move its elements, and
  // runs just used are the last to be evicted. This holds while a label has no more than kRunCap
  // distinct runs. Run leaves the layout cache alone, so the layout reference stays valid too.
  for (const TextPiece& piece : layout.pieces()) pieceMasks_.push_back(&Run(piece.face, piece.size, piece.text));
  for (const Vector2 offset : offsets) {
    const Rect at{rect.x + offset.x, rect.y + offset.y, rect.width, rect.height};
    // What may be drawn on: the rectangle, opened up along the axes that overflow.
    constexpr float kFar = 1e6f;
    Rect bounds = at;
    if (style.horizontalOverflow == HorizontalOverflow::Overflow) {
      bounds.x = -kFar;
      bounds.width = 2 * kFar;
    }
    if (style.verticalOverflow == VerticalOverflow::Overflow) {
      bounds.y = -kFar;
      bounds.height = 2 * kFar;
    }
    if (clip) {
      const float x0 = std::max(bounds.xMin(), clip->xMin()), x1 = std::min(bounds.xMax(), clip->xMax());
      const float y0 = std::max(bounds.yMin(), clip->yMin()), y1 = std::min(bounds.yMax(), clip->yMax());
      if (x1 <= x0 || y1 <= y0) continue;
      bounds = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    // Turns the rectangle's top edge into a framebuffer row: with a height of 600 and a rectangle
    // from y 100 to 150, topRow is 450, and a piece at y 5 lands on row 455.
    const float topRow = static_cast<float>(fb.height()) - at.yMax();
    for (size_t i = 0; i < layout.pieces().size(); ++i) {
      const TextPiece& piece = layout.pieces()[i];
      const CoverageMask& mask = *pieceMasks_[i];
      if (mask.width == 0) continue;
      const int left = static_cast<int>(std::lround(at.x + piece.x));
      const int top = static_cast<int>(std::lround(topRow + piece.y));
      DrawCoverage(fb, mask.alpha.data(), mask.width, mask.height, mask.width, left, top, piece.color, &bounds);
    }
    for (const TextUnderline& line : layout.underlines()) {
      const int left = static_cast<int>(std::lround(at.x + line.box.x));
      const int top = static_cast<int>(std::lround(topRow + line.box.y));
      const int w = static_cast<int>(std::lround(line.box.width)), h = static_cast<int>(std::lround(line.box.height));
      if (w <= 0 || h <= 0) continue;
      // An underline is drawn as a fully covered mask, so it gets the same clipping and blending
      // as the glyphs.
      const std::vector<uint8_t> solid(size_t(w) * size_t(h), 255);
      DrawCoverage(fb, solid.data(), w, h, w, left, top, line.color, &bounds);
    }
  }
}

float TextRenderer::PreferredWidth(const TextStyle& style, std::string_view text) {
  TextStyle s = style;
  s.horizontalOverflow = HorizontalOverflow::Overflow;
  return std::ceil(Layout(s, text, 0, -1).width());
}

float TextRenderer::PreferredHeight(const TextStyle& style, std::string_view text, float width) {
  return std::ceil(Layout(style, text, width, -1).height());
}

// Style, text and rectangle must match those used for drawing. In a rectangle from y 100 to 150, a
// point at y 140 is 10 pixels below the top.
std::string TextRenderer::LinkAt(const Rect& rect, const TextStyle& style, std::string_view text, Vector2 screenPoint) {
  const TextLayout& layout = Layout(style, text, rect.width, rect.height);
  return layout.LinkAt(Vector2{screenPoint.x - rect.x, rect.yMax() - screenPoint.y});
}

// Renders afresh on each call, without reading or filling the run cache.
CoverageMask TextRenderer::RenderText(std::string_view text, int pixelHeight, bool bold) const {
  return fonts_->Render(bold ? FontFace::Bold : FontFace::Regular, pixelHeight, text);
}

}  // namespace qm
