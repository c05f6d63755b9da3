/*
 * Feeds short texts to ParseJson and compares the value, or the exact place and wording of the
 * error, with what is expected. Most tests are tables run through one loop, where the trace names
 * the failing text and success or failure is checked before the result is used. The later tests
 * cover the nesting limit and ReadJsonFile, whose errors also carry the path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/json/json.h"

namespace qm {
namespace {

TEST(JsonParse, EscapesAndSurrogatePairs) {
  struct Case {
    const char* text;
    // A std::string and not a plain pointer, because one expected text begins with a zero byte and
    // would otherwise end there.
    std::string expected;
  };
  // Raw literals hand the backslashes to the parser untouched. A surrogate pair joins into one
  // character: D83D and DE00 give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, written as four UTF-8
  // bytes.
  const Case cases[] = {
      {R"("\" \\ \/ \b \f \n \r \t")", "\" \\ / \b \f \n \r \t"},
      {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // U+1F600
      {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},  // U+10FFFF, highest
      {R"("\u0000x")", std::string("\0x", 2)},
      {"\"\xF0\x9F\x98\x80 raw \xC3\xA9\"", "\xF0\x9F\x98\x80 raw \xC3\xA9"},
      {"\"\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonParseResult r = ParseJson(c.text);
    ASSERT_TRUE(r.ok) << r.error.ToString();
    EXPECT_EQ(r.value.AsString(), c.expected);
  }
}

TEST(JsonParse, NumberForms) {
  struct Case {
    const char* text;
    JsonKind kind;
    double value;
  };
  // The spelling decides the kind, not the value: "4.0" and "1e3" are whole numbers but stay
  // Double because of the point and the exponent. Too small a number becomes zero, while one too
  // large is an error, as the next test shows.
  const Case cases[] = {
      {"0", JsonKind::Int, 0},       {"-0", JsonKind::Int, 0},
      {"12", JsonKind::Int, 12},     {"-7", JsonKind::Int, -7},
      {"1.5", JsonKind::Double, 1.5}, {"-0.25", JsonKind::Double, -0.25},
      {"1e3", JsonKind::Double, 1000}, {"2E-2", JsonKind::Double, 0.02},
      {"1.5e+2", JsonKind::Double, 150}, {"1e-400", JsonKind::Double, 0},  // underflow reads as zero
      {"4.0", JsonKind::Double, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonParseResult r = ParseJson(c.text);
    ASSERT_TRUE(r.ok) << r.error.ToString();
    EXPECT_EQ(r.value.Kind(), c.kind);
    EXPECT_EQ(r.value.AsDouble(), c.value);
  }
}

TEST(JsonParse, ErrorsReportPositionAndWhatWasExpected) {
  struct Case {
    const char* text;
    size_t offset;
    int line;
    int column;
    const char* message_part;
  };
  const Case cases[] = {
      {"", 0, 1, 1, "expected a value"},
      {"{\"a\":1,}", 7, 1, 8, "member name"},
      {"{\"a\" 1}", 5, 1, 6, "':'"},
      {"{\"a\":1\n \"b\":2}", 8, 2, 2, "',' or '}'"},
      {"[1,2\n,\n3 4]", 9, 3, 3, "',' or ']'"},
      {"[1] x", 4, 1, 5, "end of text"},
      {"tru", 0, 1, 1, "expected a value"},
      {"nul", 0, 1, 1, "expected a value"},
      {"01", 1, 1, 2, "end of text"},
      {"-", 1, 1, 2, "digit"},
      {"1.", 2, 1, 3, "digit after '.'"},
      {"1e+", 3, 1, 4, "exponent"},
      {"+1", 0, 1, 1, "expected a value"},
      {"1e400", 0, 1, 1, "out of range"},
      {"\"abc", 4, 1, 5, "unterminated"},
      {"\"a\tb\"", 2, 1, 3, "control character"},
      {"\"\\x\"", 1, 1, 2, "invalid escape"},
      {"\"\\u12G4\"", 5, 1, 6, "hex digits"},
      {"\"\\ud83d\"", 1, 1, 2, "low surrogate"},
      {"\"\\ud83d\\u0041\"", 1, 1, 2, "low surrogate"},
      {"\"\\ude00\"", 1, 1, 2, "unpaired low surrogate"},
      {"\"\xC3\"", 1, 1, 2, "UTF-8"},          // truncated sequence
      {"\"\xC0\xAF\"", 1, 1, 2, "UTF-8"},      // overlong
      {"\"\xED\xA0\x80\"", 1, 1, 2, "UTF-8"},  // encoded surrogate
      {"\"\xF4\x90\x80\x80\"", 1, 1, 2, "UTF-8"},  // above U+10FFFF
      {"\"\xFF\"", 1, 1, 2, "UTF-8"},
      {"[nan]", 1, 1, 2, "expected a value"},
      {"{\"a\":1", 6, 1, 7, "',' or '}'"},
      {"[", 1, 1, 2, "end of text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonParseResult r = ParseJson(c.text);
    ASSERT_FALSE(r.ok);
    // A failed parse leaves null and never the part read so far, so half a document can't be
    // mistaken for a whole one.
    EXPECT_TRUE(r.value.IsNull());
    EXPECT_EQ(r.error.offset, c.offset);
    EXPECT_EQ(r.error.line, c.line);
    EXPECT_EQ(r.error.column, c.column);
    EXPECT_NE(r.error.message.find(c.message_part), std::string::npos) << r.error.message;
  }
}

TEST(JsonParse, WhiteSpaceAndByteOrderMark) {
  // The three leading bytes are the UTF-8 byte order mark, which is skipped before the first
  // value.
  JsonParseResult r = ParseJson("\xEF\xBB\xBF \r\n\t{ \"a\" : [ 1 , 2 ] }\n ");
  ASSERT_TRUE(r.ok) << r.error.ToString();
  EXPECT_EQ(r.value["a"][1].AsInt(), 2);
  EXPECT_FALSE(ParseJson("{\"a\":1}\f").ok);  // form feed is not JSON white space
}

TEST(JsonParse, DeepNestingIsRejectedNotAStackOverflow) {
  // Taken from the default options, so the test follows the limit if it is changed.
  const int limit = JsonParseOptions{}.max_depth;
  std::string ok_text = std::string(limit, '[') + std::string(limit, ']');
  EXPECT_TRUE(ParseJson(ok_text).ok);

  std::string deep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
  JsonParseResult r = ParseJson(deep);
  ASSERT_FALSE(r.ok);
  // Brackets at bytes 0 to limit - 1 are still allowed, so the first one too many is at byte
  // "limit".
  EXPECT_EQ(r.error.offset, static_cast<size_t>(limit));
  EXPECT_NE(r.error.message.find("nesting"), std::string::npos);

  std::string objects;
  // These objects are never closed, so the text is invalid in any case. What counts is that the
  // call returns an error instead of using up the stack.
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  EXPECT_FALSE(ParseJson(objects).ok);

  JsonParseOptions shallow;
  shallow.max_depth = 2;
  EXPECT_TRUE(ParseJson("[[1]]", shallow).ok);
  EXPECT_FALSE(ParseJson("[[[1]]]", shallow).ok);
  // Arrays and objects share one depth count: array, object, array makes three levels against a
  // limit of two.
  EXPECT_FALSE(ParseJson("[{\"a\":[]}]", shallow).ok);
}

TEST(JsonParse, FilesReportTheirPath) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_json_parse_test";
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.json").string();
  const std::string bad = (dir / "bad.json").string();
  // Binary mode keeps each line break a single byte on every platform; the byte offset checked
  // below depends on it.
  std::FILE* f = std::fopen(good.c_str(), "wb");
  std::fputs("{\"rows\":[1,2,3]}", f);
  std::fclose(f);
  f = std::fopen(bad.c_str(), "wb");
  std::fputs("{\n  \"rows\": [1,2,,3]\n}", f);
  std::fclose(f);

  JsonParseResult r = ReadJsonFile(good);
  ASSERT_TRUE(r.ok) << r.error.ToString();
  EXPECT_EQ(r.value["rows"].Size(), 3u);

  r = ReadJsonFile(bad);
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error.path, bad);
  EXPECT_EQ(r.error.line, 2);
  EXPECT_EQ(r.error.column, 16);
  // The first line takes 2 bytes with its break, and column 16 is 15 bytes further on, which gives
  // byte 17. That is the second of the two commas, where a value should stand.
  EXPECT_EQ(r.error.ToString(), bad + ":2:16 (byte 17): expected a value");

  r = ReadJsonFile((dir / "missing.json").string());
  ASSERT_FALSE(r.ok);
  // The path is filled in even when the file could not be opened, so the caller can report which
  // one was missing.
  EXPECT_EQ(r.error.path, (dir / "missing.json").string());
  EXPECT_NE(r.error.message.find("cannot open"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qm
