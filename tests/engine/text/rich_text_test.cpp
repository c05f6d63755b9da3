// Markup parsing: what becomes attributes and what stays literal text.
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// A span written compactly: text|#RRGGBB or -|b or -|size|link
std::string Describe(const TextSpan& s) {
  std::string out = s.text + "|";
  if (s.hasColor) {
    char buf[16];
    // Prints eight digits with alpha last, so a colour given as #FF0000 is expected as #FF0000FF.
    // The text takes ten bytes with its terminator and fits the buffer.
    std::snprintf(buf, sizeof buf, "#%08X", static_cast<unsigned>(s.color.ToRgba8()));
    out += buf;
  } else {
    out += "-";
  }
  out += s.bold ? "|b" : "|-";
  // Size 0 stands for a span with no size tag around it, and an empty link for one outside any
  // link.
  out += "|" + std::to_string(s.size) + "|" + s.link;
  // The underline mark is added only when set, so the other expectations need no extra field.
  if (s.underline) out += "|u";
  return out;
}

struct MarkupCase {
  const char* name;
  const char* input;
  bool rich;
  std::vector<std::string> spans;
};

class RichTextTest : public ::testing::TestWithParam<MarkupCase> {};

// Compares the whole list, so a span split in two or an extra empty one fails even when the joined
// text is right.
TEST_P(RichTextTest, SplitsIntoStyledSpans) {
  const MarkupCase& c = GetParam();
  std::vector<std::string> got;
  for (const TextSpan& s : ParseRichText(c.input, c.rich)) got.push_back(Describe(s));
  EXPECT_EQ(got, c.spans);
}

// Empty input gives no spans at all, not one empty span. Closing an inner colour brings back the
// outer one, so the nested case reads red, blue, red. A tag that can't be understood stays in the
// text and does not split it: the bad colour case is one span holding the tag and the x together.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        MarkupCase{"Plain", "Hello", true, {"Hello|-|-|0|"}},
        MarkupCase{"Empty", "", true, {}},
        MarkupCase{"Color", "a<color=#FF0000>b</color>c", true, {"a|-|-|0|", "b|#FF0000FF|-|0|", "c|-|-|0|"}},
        MarkupCase{"ColorWithAlphaQuoted", "<color=\"#00FF0080\">x</color>", true, {"x|#00FF0080|-|0|"}},
        MarkupCase{"BoldAndSizeNest", "<b>a<size=40>b</size></b>c", true, {"a|-|b|0|", "b|-|b|40|", "c|-|-|0|"}},
        MarkupCase{"LinkQuotedAndBare", "<link=\"shop\">Shop</link> <link=help>?</link>", true,
                   {"Shop|-|-|0|shop", " |-|-|0|", "?|-|-|0|help"}},
        MarkupCase{"NestedColoursRestoreOuter", "<color=#FF0000>r<color=#0000FF>b</color>r</color>", true,
                   {"r|#FF0000FF|-|0|", "b|#0000FFFF|-|0|", "r|#FF0000FF|-|0|"}},
        MarkupCase{"UnderlineInsideALink", "<link=p><u>Privacy</u></link> x", true, {"Privacy|-|-|0|p|u", " x|-|-|0|"}},
        MarkupCase{"StrayClosingUnderlineIsLiteral", "a</u>", true, {"a</u>|-|-|0|"}},
        MarkupCase{"UnderlineOffWithMarkupOff", "<u>x</u>", false, {"<u>x</u>|-|-|0|"}},
        MarkupCase{"UnclosedRunsToTheEnd", "<b>bold to the end", true, {"bold to the end|-|b|0|"}},
        MarkupCase{"UnknownTagIsLiteral", "<i>x</i>", true, {"<i>x</i>|-|-|0|"}},
        MarkupCase{"StrayClosingTagIsLiteral", "a</b>", true, {"a</b>|-|-|0|"}},
        MarkupCase{"BadColourIsLiteral", "<color=red>x", true, {"<color=red>x|-|-|0|"}},
        MarkupCase{"BadSizeIsLiteral", "<size=big>x", true, {"<size=big>x|-|-|0|"}},
        MarkupCase{"UnterminatedTagIsLiteral", "1 < 2 <b", true, {"1 < 2 <b|-|-|0|"}},
        MarkupCase{"MarkupOffKeepsEverything", "<b>typed</b> <color=#FF0000>x", false, {"<b>typed</b> <color=#FF0000>x|-|-|0|"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
