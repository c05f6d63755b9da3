/*
 * Places text in a box in three passes. Tokenize parses the markup and cuts the spans into words,
 * gaps and newlines with measured widths; BreakLines packs those tokens into lines;
 * TextLayout::Build stacks the lines until the height runs out, then aligns them and emits pieces,
 * link boxes and underlines. Frags carry their font, colour and link through all three, so later
 * passes never look at the markup again. The preferred-size functions run the same build with the
 * limits lifted.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/rich_text.h"

namespace qm {

namespace {

struct Frag {
  std::string text;
  FontFace face = FontFace::Regular;
  int size = 24;
  Color color;
  std::string link;
  bool underline = false;
  int width = 0;
};

enum class TokenKind { Word, Space, Newline };

// Holds several frags when a word changes style midway; width is the sum of their widths, and the
// line breaker treats them as one unit.
struct Token {
  TokenKind kind;
  std::vector<Frag> frags;
  int width = 0;
};

struct Line {
  std::vector<Frag> frags;
  int width = 0;
};

// Byte length of a UTF-8 character judged by its first byte, so that breaking a word does not
// split a character. A stray continuation byte counts as 1, which keeps the caller moving forward.
size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

std::vector<Token> Tokenize(FontLibrary& fonts, const TextStyle& style, std::string_view text) {
  std::vector<Token> tokens;
  for (const TextSpan& span : ParseRichText(text, style.richText)) {
    Frag attrs;
    attrs.face = (span.bold || style.bold) ? FontFace::Bold : FontFace::Regular;
    attrs.size = span.size > 0 ? span.size : style.fontSize;
    // A colour tag replaces the label's colour but not its fade: a tag alpha of 0.8 in a label
    // with alpha 0.5 gives 0.4.
    attrs.color = span.hasColor ? Color{span.color.r, span.color.g, span.color.b, span.color.a * style.color.a} : style.color;
    attrs.link = span.link;
    attrs.underline = span.underline;
    const std::string& s = span.text;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '\n') {
        tokens.push_back(Token{TokenKind::Newline, {}, 0});
        ++i;
        continue;
      }
      auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
      const bool space = isSpace(s[i]);
      size_t j = i;
      while (j < s.size() && s[j] != '\n' && isSpace(s[j]) == space) ++j;
      Frag frag = attrs;
      frag.text = s.substr(i, j - i);
      // A tab is measured and laid out as a single space.
      if (space) std::replace(frag.text.begin(), frag.text.end(), '\t', ' ');
      frag.width = fonts.MeasureWidth(frag.face, frag.size, frag.text);
      const TokenKind kind = space ? TokenKind::Space : TokenKind::Word;
      // A word (or a gap) that crosses a tag boundary stays one token.
      if (!tokens.empty() && tokens.back().kind == kind) {
        tokens.back().frags.push_back(frag);
        tokens.back().width += frag.width;
      } else {
        tokens.push_back(Token{kind, {frag}, frag.width});
      }
      i = j;
    }
  }
  return tokens;
}

// Greedy line filling. Spaces wait in pending until the next word is known to fit, so spaces at
// the end of a line are dropped and add nothing to its width, which keeps right and centre
// alignment true. Empty text gives no lines at all, while text ending in a newline gives an empty
// last line.
std::vector<Line> BreakLines(FontLibrary& fonts, const std::vector<Token>& tokens, bool wrap, int maxWidth) {
  std::vector<Line> lines;
  if (tokens.empty()) return lines;
  Line cur;
  std::vector<Frag> pending;  // spaces waiting for the next word on this line
  int pendingWidth = 0;
  bool afterWrap = false;     // a wrapped line drops its leading spaces
  auto newLine = [&](bool wrapped) {
    lines.push_back(std::move(cur));
    cur = Line{};
    pending.clear();
    pendingWidth = 0;
    afterWrap = wrapped;
  };
  auto append = [&](const Frag& f) {
    cur.frags.push_back(f);
    cur.width += f.width;
  };
  for (const Token& tok : tokens) {
    if (tok.kind == TokenKind::Newline) {
      newLine(false);
      continue;
    }
    if (tok.kind == TokenKind::Space) {
      if (cur.frags.empty() && afterWrap) continue;
      pending.insert(pending.end(), tok.frags.begin(), tok.frags.end());
      pendingWidth += tok.width;
      continue;
    }
    // The waiting spaces count towards the fit. With maxWidth 100, a line at 60, a gap of 6 and a
    // word of 35 make 101, so the word moves down and the gap is discarded by newLine.
    if (wrap && !cur.frags.empty() && cur.width + pendingWidth + tok.width > maxWidth) {
      newLine(true);
    } else {
      for (const Frag& f : pending) append(f);
      pending.clear();
      pendingWidth = 0;
    }
    if (!(wrap && tok.width > maxWidth && cur.frags.empty())) {
      for (const Frag& f : tok.frags) append(f);
      continue;
    }
    // A word wider than the box breaks between characters, at least one per line.
    for (const Frag& f : tok.frags) {
      Frag part = f;
      part.text.clear();
      size_t i = 0;
      while (i < f.text.size()) {
        // The cap keeps a character cut short at the end of the frag from reading past it.
        const size_t n = std::min(CodePointLength(static_cast<unsigned char>(f.text[i])), f.text.size() - i);
        const std::string next = part.text + f.text.substr(i, n);
        const int w = fonts.MeasureWidth(f.face, f.size, next);
        // With maxWidth 20 and characters 8 wide, abcde becomes ab, cd and e, since a third
        // character would reach 24. The second half of the test lets a lone character through even
        // when it is too wide, so the loop does not produce empty lines.
        if (cur.width + w > maxWidth && (!cur.frags.empty() || !part.text.empty())) {
          if (!part.text.empty()) {
            part.width = fonts.MeasureWidth(f.face, f.size, part.text);
            append(part);
          }
          newLine(true);
          part.text = f.text.substr(i, n);
        } else {
          part.text = next;
        }
        i += n;
      }
      if (!part.text.empty()) {
        part.width = fonts.MeasureWidth(f.face, f.size, part.text);
        append(part);
      }
    }
  }
  lines.push_back(std::move(cur));
  return lines;
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// Heights are settled before anything is placed, because middle and lower alignment need the total
// height of the kept lines. A width of 0 or less turns wrapping off, and lines and placed share
// indices, placed being the shorter when lines were truncated.
TextLayout TextLayout::Build(FontLibrary& fonts, const TextStyle& style, std::string_view text, float width, float height) {
  TextLayout out;
  const bool wrap = style.horizontalOverflow == HorizontalOverflow::Wrap && width > 0;
  const std::vector<Line> lines = BreakLines(fonts, Tokenize(fonts, style, text), wrap, static_cast<int>(std::floor(width)));

  const FontMetrics base = fonts.Metrics(style.bold ? FontFace::Bold : FontFace::Regular, style.fontSize);
  struct Placed {
    float top;
    int lineHeight;
    int ascent;
  };
  std::vector<Placed> placed;
  float y = 0;
  const bool bounded = height >= 0 && style.verticalOverflow == VerticalOverflow::Truncate;
  for (size_t i = 0; i < lines.size(); ++i) {
    int ascent = 0, descent = 0, skip = 0;
    for (const Frag& f : lines[i].frags) {
      FontMetrics m = fonts.Metrics(f.face, f.size);
      ascent = std::max(ascent, m.ascent);
      descent = std::max(descent, m.height - m.ascent);
      skip = std::max(skip, m.lineSkip);
    }
    // An empty line has no frags to measure, so it takes its height from the label's own font.
    if (lines[i].frags.empty()) {
      ascent = base.ascent;
      descent = base.height - base.ascent;
      skip = base.lineSkip;
    }
    const int lineHeight = std::max(skip, ascent + descent);
    // The half pixel of slack keeps a line that misses only by rounding. The first line that does
    // not fit ends the loop, so even a single line is dropped if the box is too low.
    if (bounded && y + lineHeight > height + 0.5f) {
      out.truncated_ = true;
      break;
    }
    placed.push_back(Placed{y, lineHeight, ascent});
    y += lineHeight * style.lineSpacing;
  }
  out.lineCount_ = static_cast<int>(placed.size());
  // Line spacing counts between lines but not after the last: three lines of 30 at spacing 1.5
  // start at 0, 45 and 90 and give a height of 120.
  out.height_ = placed.empty() ? 0 : placed.back().top + placed.back().lineHeight;
  for (size_t i = 0; i < placed.size(); ++i) out.width_ = std::max(out.width_, static_cast<float>(lines[i].width));

  // This relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2
  // and row 1. Reordering the enum would break it.
  const int column = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(style.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const float boxHeight = height >= 0 ? height : out.height_;
  const float offY = row == 0 ? 0 : (row == 1 ? (boxHeight - out.height_) * 0.5f : boxHeight - out.height_);
  for (size_t i = 0; i < placed.size(); ++i) {
    const Line& line = lines[i];
    // Without a box width each line is its own box, so x starts at 0 whatever the alignment.
    const float boxWidth = width > 0 ? width : static_cast<float>(line.width);
    float x = column == 0 ? 0 : (column == 1 ? (boxWidth - line.width) * 0.5f : boxWidth - line.width);
    const float top = offY + placed[i].top;
    for (const Frag& f : line.frags) {
      if (!f.link.empty()) {
        const Rect box{x, top, static_cast<float>(f.width), static_cast<float>(placed[i].lineHeight)};
        // Neighbouring runs of one link on one line make one box.
        if (!out.links_.empty() && out.links_.back().id == f.link && out.links_.back().box.y == top &&
            std::fabs(out.links_.back().box.xMax() - x) < 0.5f) {
          out.links_.back().box.width += f.width;
        } else {
          out.links_.push_back(TextLinkBox{f.link, box});
        }
      }
      if (f.underline && f.width > 0) {
        // Below the baseline by a tenth of the size, as thick as a stroke.
        const float thickness = std::max(1.0f, std::round(f.size / 16.0f));
        const Rect box{x, top + placed[i].ascent + std::max(1.0f, std::round(f.size / 10.0f)), static_cast<float>(f.width), thickness};
        // Neighbouring runs of one colour on one line make one line.
        if (!out.underlines_.empty() && out.underlines_.back().box.y == box.y && out.underlines_.back().color == f.color &&
            std::fabs(out.underlines_.back().box.xMax() - x) < 0.5f) {
          out.underlines_.back().box.width += f.width;
        } else {
          out.underlines_.push_back(TextUnderline{box, f.color});
        }
      }
      // Blank runs give no piece to draw, but they still advance x and have already been counted
      // in link boxes and underlines.
      if (!IsBlank(f.text)) {
        const FontMetrics m = fonts.Metrics(f.face, f.size);
        out.pieces_.push_back(TextPiece{f.text, f.face, f.size, f.color, x, top + placed[i].ascent - m.ascent, f.width, m.height, f.link});
      }
      x += f.width;
    }
  }
  return out;
}

// Right and bottom edges are excluded, so a point on the border of two touching boxes belongs to
// just one.
std::string TextLayout::LinkAt(Vector2 p) const {
  for (const TextLinkBox& l : links_)
    if (p.x >= l.box.x && p.x < l.box.xMax() && p.y >= l.box.y && p.y < l.box.yMax()) return l.id;
  return {};
}

float PreferredTextWidth(FontLibrary& fonts, const TextStyle& style, std::string_view text) {
  TextStyle s = style;
  s.horizontalOverflow = HorizontalOverflow::Overflow;
  return std::ceil(TextLayout::Build(fonts, s, text, 0, -1).width());
}

// Rounded up because line spacing can leave a fraction: two lines of 25 at spacing 1.3 need 57.5,
// reported as 58.
float PreferredTextHeight(FontLibrary& fonts, const TextStyle& style, std::string_view text, float width) {
  return std::ceil(TextLayout::Build(fonts, style, text, width, -1).height());
}

}  // namespace qm
