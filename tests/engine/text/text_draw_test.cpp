// Labels drawn into a framebuffer: inside their rectangle, in their colours,
// markup shown or not, link hit tests at screen points and the run cache.
#include "engine/text/text_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

class TextDrawTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test draws without a font. Count
  // treats any pixel that isn't black as ink, so the buffer must start black.
  void SetUp() override {
    ASSERT_TRUE(text.ok());
    fb.Clear(Rgba8{0, 0, 0, 255});
  }

  struct Ink {
    int inside = 0, outside = 0;
  };
  // Lit pixels inside and outside a screen rectangle (y up).
  Ink Count(const Rect& r) const {
    Ink ink;
    for (int row = 0; row < fb.height(); ++row)
      for (int x = 0; x < fb.width(); ++x) {
        Rgba8 p = fb.GetPixel(x, row);
        // One channel above zero is enough, so even the faint edge of a glyph counts as ink
        // outside the rectangle.
        if (p.r == 0 && p.g == 0 && p.b == 0) continue;
        // Rows run down from the top while the rectangle's y runs up, so the pixel's centre is
        // turned over: in a buffer 120 high, row 0 is at 119.5 and row 119 at 0.5.
        const float sx = x + 0.5f, sy = fb.height() - row - 0.5f;
        (r.Contains({sx, sy}) ? ink.inside : ink.outside)++;
      }
    return ink;
  }

  TextRenderer text;
  Framebuffer fb{200, 120};
  TextStyle style;
};

TEST_F(TextDrawTest, LongTextStaysInsideItsRectangle) {
  const Rect label{20, 30, 120, 50};
  text.DrawText(fb, label, style, "A rather long sentence that needs several lines and more room than it gets");
  Ink ink = Count(label);
  EXPECT_GT(ink.inside, 100);
  EXPECT_EQ(ink.outside, 0);
}

// The counterpart of the test above. It also shows that Count can see ink outside a rectangle, so
// the zero there means something.
TEST_F(TextDrawTest, OverflowLetsTextOutOfTheRectangle) {
  const Rect label{20, 30, 40, 30};
  style.horizontalOverflow = HorizontalOverflow::Overflow;
  style.verticalOverflow = VerticalOverflow::Overflow;
  text.DrawText(fb, label, style, "overflowing text");
  EXPECT_GT(Count(label).outside, 50);
}

TEST_F(TextDrawTest, LabelAndMarkupColoursReachThePixels) {
  // The label's own colour applies to the unmarked words, and the colour tag replaces it for its
  // span only.
  style.color = Color::Green();
  text.DrawText(fb, Rect{0, 0, 200, 120}, style, "ok <color=#FF0000>RED</color>");
  int green = 0, red = 0;
  for (int row = 0; row < fb.height(); ++row)
    for (int x = 0; x < fb.width(); ++x) {
      Rgba8 p = fb.GetPixel(x, row);
      green += p.g > 200 && p.r == 0;
      red += p.r > 200 && p.g == 0;
    }
  EXPECT_GT(green, 10);
  EXPECT_GT(red, 10);
}

TEST_F(TextDrawTest, MarkupOffShowsTheTagsAsTyped) {
  const std::string typed = "<b>Bob</b>";
  style.richText = false;
  const TextLayout& plain = text.Layout(style, typed, 400, 100);
  // The pieces are joined before comparing, so the check holds however the layout divides the
  // typed text.
  std::string shown;
  for (const TextPiece& p : plain.pieces()) shown += p.text;
  EXPECT_EQ(shown, typed);
  EXPECT_EQ(plain.pieces()[0].face, FontFace::Regular);
  const float literalWidth = text.PreferredWidth(style, typed);
  style.richText = true;
  const TextLayout& rich = text.Layout(style, typed, 400, 100);
  ASSERT_EQ(rich.pieces().size(), 1u);
  EXPECT_EQ(rich.pieces()[0].text, "Bob");
  EXPECT_EQ(rich.pieces()[0].face, FontFace::Bold);
  // The width must follow the markup setting too. Seven tag characters disappear, which outweighs
  // the bold face being wider.
  EXPECT_GT(literalWidth, text.PreferredWidth(style, typed) + 20);
}

TEST_F(TextDrawTest, LinkHitTestUsesScreenPoints) {
  const Rect label{10, 20, 180, 40};
  const std::string s = "Tap <link=\"more\">here</link>";
  // The target is found by measuring the words, so the test does not depend on the font's exact
  // widths. Half of the second word past the first is the middle of the link.
  const float before = text.PreferredWidth(style, "Tap ");
  const float word = text.PreferredWidth(style, "here");
  // The label's first line hangs from its top edge (screen y runs up).
  const float lineY = label.yMax() - 10;
  EXPECT_EQ(text.LinkAt(label, style, s, {label.x + before + word / 2, lineY}), "more");
  EXPECT_EQ(text.LinkAt(label, style, s, {label.x + 3, lineY}), "");
  EXPECT_EQ(text.LinkAt(label, style, s, {label.x + before + word / 2, label.y + 1}), "");
}

TEST_F(TextDrawTest, RunsRenderOnceAndAreReused) {
  const Rect label{0, 0, 200, 120};
  text.DrawText(fb, label, style, "same words every frame");
  // The first draw must miss at least once, as nothing is cached yet. Five repeats may then add
  // hits but not a single miss.
  const uint64_t misses = text.stats().runMisses;
  EXPECT_GT(misses, 0u);
  for (int i = 0; i < 5; ++i) text.DrawText(fb, label, style, "same words every frame");
  EXPECT_EQ(text.stats().runMisses, misses);
  EXPECT_GT(text.stats().runHits, 0u);
}

TEST_F(TextDrawTest, CopiesDrawAsOneLabelPerOffsetInTurn) {
  // An outline: a translucent rim at eight offsets, wrapped and marked up
  // (several pieces, an underline), clipped on one side; each copy blends
  // over the ones before it exactly as separate labels would.
  style.color = Color{0.9f, 0.2f, 0.1f, 0.7f};
  const Rect label{14.3f, 20.6f, 150, 80};
  // Cuts the label at x 120 although it runs to 164.3, so the copies have to respect the clip as
  // well.
  const Rect clip{0, 0, 120, 120};
  const std::string words = "1260 <color=#33CC66>crit</color> <u>hit</u> wrapped across lines";
  const Vector2 offsets[] = {{-1.5f, 0}, {1.5f, 0}, {0, -1.5f}, {0, 1.5f}, {-1.5f, -1.5f}, {1.5f, -1.5f}, {-1.5f, 1.5f}, {1.5f, 1.5f}};
  // Copied after the clear, so both buffers start from the same pixels and any difference comes
  // from the drawing.
  Framebuffer separate = fb;
  for (const Vector2 d : offsets)
    text.DrawText(separate, Rect{label.x + d.x, label.y + d.y, label.width, label.height}, style, words, &clip);
  text.DrawTextCopies(fb, label, offsets, style, words, &clip);
  int lit = 0;
  for (int row = 0; row < fb.height(); ++row)
    for (int x = 0; x < fb.width(); ++x) {
      ASSERT_EQ(fb.GetPixel(x, row), separate.GetPixel(x, row)) << "pixel " << x << ", row " << row;
      lit += fb.GetPixel(x, row).r > 0;
    }
  // Guards against two blank buffers passing as equal.
  EXPECT_GT(lit, 200);
}

TEST(TextWithoutFontTest, MissingFontDrawsNothingAndSaysWhere) {
  FontLocation missing;
  // Only the error is filled in, as after a failed search. The renderer must keep this text, so
  // the last check can find the searched folder in it.
  missing.error = "font DejaVuSans.ttf not found; looked in: /nowhere";
  TextRenderer text(missing);
  EXPECT_FALSE(text.ok());
  Framebuffer fb(50, 50);
  fb.Clear(Rgba8{0, 0, 0, 255});
  text.DrawText(fb, Rect{0, 0, 50, 50}, TextStyle{}, "hello");
  EXPECT_EQ(fb.GetPixel(5, 40), (Rgba8{0, 0, 0, 255}));
  // Measuring without a font gives zero, so callers can still lay out around the missing text.
  EXPECT_EQ(text.PreferredWidth(TextStyle{}, "hello"), 0);
  EXPECT_NE(text.fonts().error().find("/nowhere"), std::string::npos);
}

TEST(FontSearchTest, FindsTheGameFontAndItsBoldFace) {
  // The folder given does not exist, so the search has to go on past it to find both faces.
  FontLocation loc = FindGameFont({"/definitely/not/here"});
  ASSERT_TRUE(loc.ok()) << loc.error;
  EXPECT_NE(loc.regular.find("DejaVuSans.ttf"), std::string::npos);
  EXPECT_NE(loc.bold.find("DejaVuSans-Bold.ttf"), std::string::npos);
}

}  // namespace
}  // namespace qm
