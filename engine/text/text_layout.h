// Where every piece of a label's text goes inside its box: markup spans,
// word wrapping, line spacing, the nine alignments and overflow, with the
// measurements the UI needs (preferred sizes) and the boxes of its links.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font_library.h"

namespace qm {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// Wrap breaks lines at the box width; Overflow lets them run past it.
enum class HorizontalOverflow { Wrap, Overflow };
// Truncate drops lines that do not fit the box height; Overflow keeps them.
enum class VerticalOverflow { Truncate, Overflow };

struct TextStyle {
  int fontSize = 24;  // pixels
  bool bold = false;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1;  // times the font's line height
  // Off for text a player typed: tags then show exactly as typed.
  bool richText = true;
  bool operator==(const TextStyle&) const = default;
};

// One run drawn with one font and colour. Box coordinates: pixels from the
// box's top-left corner, y down.
struct TextPiece {
  std::string text;
  FontFace face = FontFace::Regular;
  int size = 24;
  Color color = Color::White();
  float x = 0, y = 0;  // top-left of the rendered run
  int width = 0, height = 0;
  std::string link;
};

// A line drawn under a run of <u> text, in the run's colour.
struct TextUnderline {
  Rect box;  // box coordinates (x, y is the top-left corner, y down)
  Color color = Color::White();
};

struct TextLinkBox {
  std::string id;
  Rect box;  // box coordinates (x, y is the top-left corner, y down)
};

class TextLayout {
 public:
  // Lays out `text` in a box `width` x `height` pixels; a negative height
  // means unbounded (nothing is truncated).
  static TextLayout Build(FontLibrary& fonts, const TextStyle& style, std::string_view text, float width, float height);

  const std::vector<TextPiece>& pieces() const { return pieces_; }
  const std::vector<TextLinkBox>& links() const { return links_; }
  const std::vector<TextUnderline>& underlines() const { return underlines_; }
  int lineCount() const { return lineCount_; }
  // Widest line and the height of all kept lines, in pixels.
  float width() const { return width_; }
  float height() const { return height_; }
  // Lines were dropped to fit the height.
  bool truncated() const { return truncated_; }
  // The link under a point in box coordinates; empty when none.
  std::string LinkAt(Vector2 boxPoint) const;

 private:
  std::vector<TextPiece> pieces_;
  std::vector<TextLinkBox> links_;
  std::vector<TextUnderline> underlines_;
  int lineCount_ = 0;
  float width_ = 0;
  float height_ = 0;
  bool truncated_ = false;
};

// The width a label needs to show its text without wrapping, and the height
// it needs at a given width with wrapping.
float PreferredTextWidth(FontLibrary& fonts, const TextStyle& style, std::string_view text);
float PreferredTextHeight(FontLibrary& fonts, const TextStyle& style, std::string_view text, float width);

}  // namespace qm
