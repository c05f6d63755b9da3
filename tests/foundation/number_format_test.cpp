// The composite formats the game's texts use, in its one culture.
#include "foundation/number_format.h"

#include <gtest/gtest.h>

#include "foundation/util_text.h"

namespace qm {
namespace {

// Checks rendered text against exact expected strings, one table row per case. Format runs while
// the table is being built, and a loop then compares the results. The loop uses EXPECT_EQ, so a
// wrong row is reported and the later rows still run; the report shows the two texts but not the
// format that gave them.
struct FormatCase {
  std::string got;
  // The other side is a std::string, so the comparison is by content and not by pointer.
  const char* want;
};

TEST(NumberFormatTest, CustomFormats) {
  FormatCase cases[] = {
      {Format("{0:#,##0.##}", 1234.5f), "1,234.5"},
      {Format("{0:#,##0.##}", 1234567.0), "1,234,567"},
      {Format("{0:#,##0.##}", 0.0f), "0"},
      {Format("{0:#,##0.##}", 0.005), "0.01"},  // halves away from zero
      {Format("{0:#,##0.##}", -1234.567), "-1,234.57"},
      {Format("{0:0.0}", 2.25f), "2.3"},
      {Format("{0:0.0}", 7), "7.0"},
      {Format("{0:0.#}", 2.0f), "2"},
      {Format("{0:0.#}", 2.06f), "2.1"},
      {Format("{0:0}/{1:0}", 3.6f, 10.2f), "4/10"},
      {Format("_{0:00}", 7), "_07"},
      {Format("_{0:00}", 123), "_123"},
      {Format("{0:0.###}s", 1.23456f), "1.235s"},
      {Format("{0:0.###}s", 0.5f), "0.5s"},
      {Format("{0:0.#}%", 12.345f), "12.3%"},
      {Format("{0:0.##}%", 0.0f), "0%"},
      {Format("{0:0.0#}", 1.5f), "1.5"},
      {Format("{0:0.0#}", 1.256f), "1.26"},
      {Format("{0:0000}/{1:00}/{2:00} {3:00}:{4:00}", 2027, 1, 5, 9, 3), "2027/01/05 09:03"},
      {Format("{0:0.00}", -0.001f), "0.00"},  // no negative zero
      {Format("{0:0.##}", 2.675f), "2.68"},    // read to seven digits first: 2.675000
  };
  for (const FormatCase& c : cases) EXPECT_EQ(c.got, c.want);
}

// Without a format a float shows at most seven significant digits and moves to exponent form at
// the extremes: 0.0001 stays plain, 0.00001 becomes 1E-05. A positive width pads on the left, a
// negative one on the right.
TEST(NumberFormatTest, StandardAndGeneralForms) {
  FormatCase cases[] = {
      {Format("{0:N0}", 1234567.5f), "1,234,568"},
      {Format("{0:N0}", 2.5), "3"},
      {Format("{0:N0}", -1000), "-1,000"},
      {Format("{0:N2}", 1234.5), "1,234.50"},
      {Format("{0:F1}", 0.25), "0.3"},
      {Format("{0:D3}", 7), "007"},
      {Format("{0}", 1.0f / 3.0f), "0.3333333"},
      {Format("{0}%", 0.87f * 100), "87%"},
      {Format("{0}", 0.99f), "0.99"},
      {Format("{0}", 120.0f), "120"},
      {Format("{0}", 1.5), "1.5"},
      {Format("{0}", 12345678.0f), "1.234568E+07"},
      {Format("{0}", 0.0001f), "0.0001"},
      {Format("{0}", 0.00001f), "1E-05"},
      {Format("{0}", -42), "-42"},
      {Format("{0} x{1}", "Gold", 100.0f), "Gold x100"},
      {Format("{0}", true), "True"},
      {Format("{0,5}|{1,-3}|", 12, 3), "   12|3  |"},
      {Format("{{0}} {0}", 1), "{0} 1"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(c.got, c.want);
}

// A missing argument, a missing closing brace and a non-numeric index leave the text unchanged;
// nothing is thrown.
TEST(NumberFormatTest, MalformedItemsAreWrittenAsTheyStand) {
  EXPECT_EQ(Format("a {1} b", 5), "a {1} b");
  EXPECT_EQ(Format("a {0", 5), "a {0");
  EXPECT_EQ(Format("{x}", 5), "{x}");
}

TEST(NumberFormatTest, CommaThreeDigits) {
  EXPECT_EQ(Util::GetCommaThreeDigits(1234.5f), "1,234.5");
  EXPECT_EQ(Util::GetCommaThreeDigits(0), "0");
  EXPECT_EQ(Util::GetCommaThreeDigits(1000000), "1,000,000");
}

}  // namespace
}  // namespace qm
