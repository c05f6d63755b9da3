/*
 * Checks the text that WriteJson produces and that ParseJson gets the same value back from it.
 * Numbers are written with the fewest digits that identify them at their own width, strings with
 * the fewest escapes, and objects in their stored order, so compact output can be compared byte
 * for byte. Pretty printing changes the spacing alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/json/json.h"

namespace qm {
namespace {

TEST(JsonWrite, FloatsAreShortestForTheirWidth) {
  struct Case {
    JsonValue value;
    const char* text;
  };
  // A value remembers whether it came from a float or a double: 0.1f is written as 0.1, but the
  // same number widened to double needs 0.10000000149011612. NaN and infinity have no JSON form
  // and become null.
  const Case cases[] = {
      {JsonValue(0.1f), "0.1"},
      {JsonValue(1.0f / 3.0f), "0.33333334"},
      {JsonValue(2.5f), "2.5"},
      {JsonValue(-0.0f), "-0.0"},
      {JsonValue(1.0f), "1.0"},  // stays floating when read back
      {JsonValue(16777216.0f), "16777216.0"},
      {JsonValue(3.4028235e38f), "3.4028235e+38"},
      {JsonValue(1e-45f), "1e-45"},
      {JsonValue(0.1), "0.1"},
      {JsonValue(1.0 / 3.0), "0.3333333333333333"},
      {JsonValue(static_cast<double>(0.1f)), "0.10000000149011612"},
      {JsonValue(1e21), "1e+21"},
      {JsonValue(std::nan("")), "null"},
      {JsonValue(std::numeric_limits<float>::infinity()), "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WriteJson(c.value), c.text);
  }
}

// Every written float reads back bit for bit, over a spread of bit patterns.
TEST(JsonWrite, FloatsRoundTripExactly) {
  uint32_t state = 12345;
  int checked = 0;
  for (int i = 0; i < 50000; ++i) {
    // Unsigned arithmetic wraps by definition, and the fixed start gives the same sequence of
    // patterns on every run.
    state = state * 1664525u + 1013904223u;
    float f;
    std::memcpy(&f, &state, sizeof f);
    if (!std::isfinite(f)) continue;
    std::string text = WriteJson(JsonValue(f));
    JsonParseResult r = ParseJson(text);
    ASSERT_TRUE(r.ok) << text;
    float back = r.value.AsFloat();
    // Compares bytes because == would accept 0.0 for -0.0.
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
    ++checked;
  }
  // About one pattern in 256 is an infinity or NaN and is skipped, so roughly 49800 remain. The
  // bound guards against a loop that skips nearly everything and passes.
  EXPECT_GT(checked, 40000);
  for (double d : {0.1, 1e-310, 123456789.123456789, -2.2250738585072014e-308, 1.7976931348623157e308}) {
    std::string text = WriteJson(JsonValue(d));
    EXPECT_EQ(ParseJson(text).value.AsDouble(), d) << text;
  }
}

TEST(JsonWrite, StringsEscapeOnlyWhatTheyMust) {
  // The zero byte is appended as a string of its own, since a string built from a literal alone
  // would end at it.
  JsonValue v(std::string("q\" b\\ nl\n tab\t cr\r bs\b ff\f \x01\x1f del\x7f / \xC3\xA9\xF0\x9F\x98\x80 ") +
              std::string(1, '\0'));
  EXPECT_EQ(WriteJson(v),
            "\"q\\\" b\\\\ nl\\n tab\\t cr\\r bs\\b ff\\f \\u0001\\u001f del\x7f / \xC3\xA9\xF0\x9F\x98\x80 \\u0000\"");
  EXPECT_EQ(ParseJson(WriteJson(v)).value, v);
}

TEST(JsonWrite, CompactRoundTripIsByteExact) {
  const char* text =
      R"({"version":3,"nickName":"Ren \"the\" \u00e9","gold":-5,"gainGold":637000000000000001,)"
      R"("consumeCash":0.1,"isReview":false,"none":null,"list":[],"obj":{},)"
      R"("startTime":{"Ticks":-864000000000},"nested":[[1,[2,{"a":[true]}]]]})";
  JsonParseResult r = ParseJson(text);
  ASSERT_TRUE(r.ok) << r.error.ToString();
  // \u00e9 comes back as raw UTF-8, everything else as it was.
  std::string expected = text;
  // Six characters of escape become the two UTF-8 bytes of the same letter.
  expected.replace(expected.find("\\u00e9"), 6, "\xC3\xA9");
  EXPECT_EQ(WriteJson(r.value), expected);
  EXPECT_EQ(ParseJson(WriteJson(r.value)).value, r.value);
}

TEST(JsonWrite, PrettyForTools) {
  JsonParseResult r = ParseJson(R"({"a":[1,{"b":null}],"e":[],"o":{}})");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(WriteJson(r.value, {.pretty = true}),
            "{\n"
            "  \"a\": [\n"
            "    1,\n"
            "    {\n"
            "      \"b\": null\n"
            "    }\n"
            "  ],\n"
            "  \"e\": [],\n"
            "  \"o\": {}\n"
            "}");
  EXPECT_EQ(ParseJson(WriteJson(r.value, {.pretty = true, .indent = 4})).value, r.value);
}

TEST(JsonWrite, AppendsToAnExistingBuffer) {
  std::string out = "x=";
  WriteJson(JsonValue(7), out);
  EXPECT_EQ(out, "x=7");
}

}  // namespace
}  // namespace qm
