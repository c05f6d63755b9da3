// Line breaking, alignment, overflow and preferred sizes with the game font.
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qm {
namespace {

// Checks how text is laid out in a box: which characters the font draws, where lines break, how
// tall they are, and where pieces, underlines and link boxes land. Layout tests build a TextLayout
// from the shared fonts and style, a string that may hold markup, a width and a height, then
// compare it with widths and line skips measured from the same font. They pass a height of -1
// where no vertical limit is wanted. GoogleTest constructs the fixture anew for each test, so a
// change to style does not reach the next one.
class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() : fonts(FindGameFont()) {}
  // A fatal failure in SetUp skips the test body, so a font that cannot be loaded is reported here
  // with its error, not as wrong measurements later.
  void SetUp() override { ASSERT_TRUE(fonts.ok()) << fonts.error(); }

  // The default of 24 has to match the size a default TextStyle draws at, since tests compare this
  // value with layouts built from an unchanged style.
  int LineSkip(int size = 24) { return fonts.Metrics(FontFace::Regular, size).lineSkip; }
  // Distinct top edges of the pieces: one per drawn line.
  static std::vector<float> Tops(const TextLayout& l) {
    std::vector<float> tops;
    // Tops are compared exactly, which works because pieces of equal size on one line share the
    // same y.
    for (const TextPiece& p : l.pieces())
      if (std::find(tops.begin(), tops.end(), p.y) == tops.end()) tops.push_back(p.y);
    return tops;
  }

  FontLibrary fonts;
  TextStyle style;
};

TEST_F(TextLayoutTest, TheFontTellsWhichCharactersItDrawsInBothFaces) {
  struct Case {
    char32_t codepoint;
    bool drawn;
  };
  const Case cases[] = {
      {U'A', true},     {U'\u00E9', true},  {U'\u00DF', true},  {U'\u00F1', true},  {U'\u00BF', true},
      {U'\u20AC', true}, {U'\u2026', true},  {U'\u4E2D', false}, {U'\uD55C', false}, {U'\U000E0001', false},
  };
  for (const Case& c : cases) {
    // The cast makes a failing character print as a hex number, not as a char32_t.
    EXPECT_EQ(fonts.HasGlyph(FontFace::Regular, c.codepoint), c.drawn) << std::hex << uint32_t(c.codepoint);
    EXPECT_EQ(fonts.HasGlyph(FontFace::Bold, c.codepoint), c.drawn) << std::hex << uint32_t(c.codepoint);
  }
}

TEST_F(TextLayoutTest, PreferredWidthIsTheUnwrappedLineAndHeightFollowsTheWidth) {
  const std::string text = "Collect your reward";
  const float full = PreferredTextWidth(fonts, style, text);
  const int measured = fonts.MeasureWidth(FontFace::Regular, 24, text);
  EXPECT_NEAR(full, measured, 2.0f);
  EXPECT_EQ(PreferredTextHeight(fonts, style, text, full + 10), LineSkip());
  // Narrower than the whole text but wider than any word: words move down.
  const float narrow = static_cast<float>(fonts.MeasureWidth(FontFace::Regular, 24, "Collect your")) + 2;
  TextLayout wrapped = TextLayout::Build(fonts, style, text, narrow, -1);
  EXPECT_EQ(wrapped.lineCount(), 2);
  EXPECT_LE(wrapped.width(), narrow);
  EXPECT_EQ(PreferredTextHeight(fonts, style, text, narrow), 2 * LineSkip());
}

TEST_F(TextLayoutTest, UnderlinedTextGetsOneLineBelowItsBaselinePerWrappedLine) {
  style.color = Color::FromRgba8(0x20, 0x40, 0xE0);
  const std::string text = "Read the <u>privacy policy</u> first";
  TextLayout one = TextLayout::Build(fonts, style, text, 1000, -1);
  ASSERT_EQ(one.underlines().size(), 1u) << "the words and the gap between them make one line";
  const Rect line = one.underlines()[0].box;
  EXPECT_NEAR(line.width, fonts.MeasureWidth(FontFace::Regular, 24, "privacy policy"), 2.0f);
  // The trailing space in the measured text counts: the underline starts at the first underlined
  // letter, not at the gap before it.
  EXPECT_NEAR(line.x, fonts.MeasureWidth(FontFace::Regular, 24, "Read the "), 2.0f);
  // The first line's top is at 0, so the font's ascent is also the y of its baseline.
  EXPECT_GT(line.y, fonts.Metrics(FontFace::Regular, 24).ascent) << "below the baseline";
  EXPECT_LT(line.y + line.height, LineSkip());
  EXPECT_EQ(one.underlines()[0].color, style.color);
  // Wrapped between the two words: a line under each.
  const float narrow = static_cast<float>(fonts.MeasureWidth(FontFace::Regular, 24, "Read the privacy")) + 2;
  // "policy" no longer fits beside "privacy", and an underline cannot span two lines, so the
  // single run yields two boxes.
  EXPECT_EQ(TextLayout::Build(fonts, style, text, narrow, -1).underlines().size(), 2u);
  EXPECT_TRUE(TextLayout::Build(fonts, style, "no <u>line", 1000, -1).underlines().size() == 1u) << "an open tag runs to the end";
  style.richText = false;
  EXPECT_TRUE(TextLayout::Build(fonts, style, text, 1000, -1).underlines().empty()) << "markup off draws no line";
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenCharacters) {
  const float width = 60;
  TextLayout l = TextLayout::Build(fonts, style, "Supercalifragilistic", width, -1);
  EXPECT_GT(l.lineCount(), 2);
  for (const TextPiece& p : l.pieces()) EXPECT_LE(p.x + p.width, width);
  // Joining the pieces shows that the breaks neither lose a character nor insert a hyphen.
  std::string joined;
  for (const TextPiece& p : l.pieces()) joined += p.text;
  EXPECT_EQ(joined, "Supercalifragilistic");
}

TEST_F(TextLayoutTest, MultiByteCharactersAreNeverSplit) {
  // Six two-byte characters in a very narrow box. A cut inside one would leave a piece with an odd
  // byte count or one that starts with the second byte, 0xA9.
  TextLayout l = TextLayout::Build(fonts, style, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 20, -1);
  for (const TextPiece& p : l.pieces()) {
    ASSERT_EQ(p.text.size() % 2, 0u) << p.text;
    // Plain char may be signed, in which case 0xC3 would compare as a negative number without the
    // cast.
    EXPECT_EQ(static_cast<unsigned char>(p.text[0]), 0xC3);
  }
}

TEST_F(TextLayoutTest, NewlinesSpacingAndSizesSetLineHeights) {
  // The empty line between the two newlines counts as a line and takes a full line skip.
  EXPECT_EQ(TextLayout::Build(fonts, style, "a\n\nb", 500, -1).lineCount(), 3);
  EXPECT_EQ(TextLayout::Build(fonts, style, "a\n\nb", 500, -1).height(), 3 * LineSkip());
  style.lineSpacing = 2;
  // Spacing scales the step from one line to the next, not the height of the block's last line: 2
  // + 1 = 3 skips, not 4.
  EXPECT_EQ(TextLayout::Build(fonts, style, "a\nb", 500, -1).height(), 3 * LineSkip());
  style.lineSpacing = 1;
  // The tallest run sets the height of a mixed line, so the size 24 "a" adds nothing.
  EXPECT_EQ(TextLayout::Build(fonts, style, "a <size=48>B</size>", 500, -1).height(), LineSkip(48));
  EXPECT_EQ(TextLayout::Build(fonts, style, "", 500, -1).lineCount(), 0);
}

TEST_F(TextLayoutTest, WrappedLinesDropTheirLeadingSpacesButTypedIndentStays) {
  // One word fits but two do not, so the break falls in the run of four spaces.
  const float width = static_cast<float>(fonts.MeasureWidth(FontFace::Regular, 24, "word")) + 4;
  TextLayout wrapped = TextLayout::Build(fonts, style, "word    word", width, -1);
  ASSERT_EQ(wrapped.pieces().size(), 2u);
  EXPECT_EQ(wrapped.pieces()[1].x, 0);
  TextLayout indented = TextLayout::Build(fonts, style, "a\n  b", 500, -1);
  ASSERT_EQ(indented.pieces().size(), 2u);
  // These spaces follow a typed newline, not a wrap, so they push "b" to the right without
  // becoming a piece of their own.
  EXPECT_GT(indented.pieces()[1].x, 0);
}

struct AnchorCase {
  TextAnchor anchor;
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 top, 1 middle, 2 bottom
};

class AnchorTest : public TextLayoutTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, PlacesTheBlockByItsAnchor) {
  const AnchorCase& c = GetParam();
  style.alignment = c.anchor;
  const float w = 300, h = 200;
  TextLayout l = TextLayout::Build(fonts, style, "Hi", w, h);
  ASSERT_EQ(l.pieces().size(), 1u);
  const TextPiece& p = l.pieces()[0];
  const float expectX = c.column == 0 ? 0 : (c.column == 1 ? (w - p.width) / 2 : w - p.width);
  EXPECT_NEAR(p.x, expectX, 1.0f);
  // With a single line the piece's top is the block's top, e.g. (200 - height) / 2 for the middle
  // row.
  const float blockTop = c.row == 0 ? 0 : (c.row == 1 ? (h - l.height()) / 2 : h - l.height());
  EXPECT_NEAR(p.y, blockTop, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, AnchorTest,
                         ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 0}, AnchorCase{TextAnchor::UpperCenter, 1, 0},
                                           AnchorCase{TextAnchor::UpperRight, 2, 0}, AnchorCase{TextAnchor::MiddleLeft, 0, 1},
                                           AnchorCase{TextAnchor::MiddleCenter, 1, 1}, AnchorCase{TextAnchor::MiddleRight, 2, 1},
                                           AnchorCase{TextAnchor::LowerLeft, 0, 2}, AnchorCase{TextAnchor::LowerCenter, 1, 2},
                                           AnchorCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(TextLayoutTest, TruncateKeepsOnlyWholeLinesThatFit) {
  // Two lines fit and three units remain, too few for a third line, which must then be dropped
  // whole, not cut.
  const float h = LineSkip() * 2 + 3.0f;
  TextLayout cut = TextLayout::Build(fonts, style, "one\ntwo\nthree\nfour", 300, h);
  EXPECT_EQ(cut.lineCount(), 2);
  EXPECT_TRUE(cut.truncated());
  EXPECT_EQ(Tops(cut).size(), 2u);
  style.verticalOverflow = VerticalOverflow::Overflow;
  TextLayout all = TextLayout::Build(fonts, style, "one\ntwo\nthree\nfour", 300, h);
  EXPECT_EQ(all.lineCount(), 4);
  EXPECT_FALSE(all.truncated());
}

TEST_F(TextLayoutTest, HorizontalOverflowNeverWraps) {
  style.horizontalOverflow = HorizontalOverflow::Overflow;
  // The width of 40 no longer causes breaks, and the reported width is that of the text, beyond
  // the box.
  TextLayout l = TextLayout::Build(fonts, style, "a long line that does not fit", 40, -1);
  EXPECT_EQ(l.lineCount(), 1);
  EXPECT_GT(l.width(), 40);
}

TEST_F(TextLayoutTest, LinkBoxesCoverTheirWordsAcrossLines) {
  const float width = static_cast<float>(fonts.MeasureWidth(FontFace::Regular, 24, "Read the")) + 4;
  TextLayout l = TextLayout::Build(fonts, style, "Read the <link=\"terms\">terms of use</link> now", width, -1);
  ASSERT_GE(l.links().size(), 2u);  // the link wraps onto a second line
  for (const TextLinkBox& b : l.links()) {
    // Each box carries the id of the whole link, so a hit on any of its lines leads to the same
    // target.
    EXPECT_EQ(b.id, "terms");
    EXPECT_EQ(l.LinkAt(b.box.center()), "terms");
  }
  EXPECT_EQ(l.LinkAt({2, 2}), "");           // "Read"
  // A point outside the text gives the empty id, the same answer as plain words.
  EXPECT_EQ(l.LinkAt({-5, 5}), "");
}

}  // namespace
}  // namespace qm
