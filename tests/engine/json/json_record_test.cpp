/*
 * Checks the mapping between plain structs and JSON objects. Every struct lists its members in a
 * Fields template, and the same list serves WriteRecord and ReadRecord, so a JSON name and its
 * member are paired in one place. The tests go from struct to JsonValue to text and back, or lay
 * parsed text over a struct that already holds values. The rule they hold the reader to is that a
 * member keeps its old value when the text has nothing usable for it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json_record.h"

namespace qm {
namespace {

enum class Mark { None = 0, New = 1, Seen = 2 };

struct Stamp {
  int64_t ticks = 0;
  template <typename F>
  void Fields(F& f) {
    f("Ticks", ticks);
  }
};

struct Card {
  std::string key;
  int level = 1;
  Mark mark = Mark::None;
  template <typename F>
  void Fields(F& f) {
    f("Key", key);
    f("level", level);
    f("markType", mark);
  }
};

// The non-zero defaults of skinLimitedIndex (-1) and small (7) matter: a reader that stored 0 for
// an absent or refused value would show up there, while on version it would go unnoticed.
struct Profile {
  int version = 0;
  bool isReview = false;
  std::string nickName;
  int64_t gainGold = 0;
  float consumeCash = 0;
  int skinLimitedIndex = -1;
  uint8_t small = 7;
  Stamp startTime;
  std::vector<Card> cards;
  std::vector<int> tutorials;
  template <typename F>
  void Fields(F& f) {
    f("version", version);
    f("isReview", isReview);
    f("nickName", nickName);
    f("gainGold", gainGold);
    f("consumeCash", consumeCash);
    f("skinLimitedIndex", skinLimitedIndex);
    f("small", small);
    f("startTime", startTime);
    f("cardDataList", cards);
    f("simpleTutorialDataList", tutorials);
  }
};

// Fills a fresh Profile, so whatever the text lacks shows up as the member's default. A parse
// failure marks the test failed but does not end it, because gtest's ASSERT macros cannot be used
// in a function that returns a value.
Profile Read(std::string_view text) {
  JsonParseResult r = ParseJson(text);
  EXPECT_TRUE(r.ok) << r.error.ToString();
  Profile p;
  ReadRecord(r.value, p);
  return p;
}

TEST(JsonRecord, WritesFieldsInOrderAndReadsThemBack) {
  Profile p;
  p.version = 3;
  p.nickName = "R\xC3\xA9n\xF0\x9F\x98\x80";
  // Near 6.4e17 neighbouring doubles are 128 apart, so a route through double would lose the final
  // 1.
  p.gainGold = 637000000000000001;
  p.consumeCash = 0.1f;
  p.startTime.ticks = -864000000000;
  p.cards = {{"c1", 2, Mark::New}, {"c2", 5, static_cast<Mark>(9)}};
  p.tutorials = {3, 1};
  const std::string text = WriteJson(WriteRecord(p));
  EXPECT_EQ(text,
            "{\"version\":3,\"isReview\":false,\"nickName\":\"R\xC3\xA9n\xF0\x9F\x98\x80\","
            "\"gainGold\":637000000000000001,\"consumeCash\":0.1,\"skinLimitedIndex\":-1,\"small\":7,"
            "\"startTime\":{\"Ticks\":-864000000000},"
            "\"cardDataList\":[{\"Key\":\"c1\",\"level\":2,\"markType\":1},{\"Key\":\"c2\",\"level\":5,\"markType\":9}],"
            "\"simpleTutorialDataList\":[3,1]}");

  Profile back = Read(text);
  EXPECT_EQ(back.gainGold, p.gainGold);
  EXPECT_EQ(back.consumeCash, p.consumeCash);
  EXPECT_EQ(back.startTime.ticks, p.startTime.ticks);
  ASSERT_EQ(back.cards.size(), 2u);
  EXPECT_EQ(back.cards[1].mark, static_cast<Mark>(9));  // unknown enum values survive
  EXPECT_EQ(back.tutorials, p.tutorials);
  // Writing the re-read record again covers the members not compared one by one above, such as
  // nickName and version.
  EXPECT_EQ(WriteJson(WriteRecord(back)), text);
}

TEST(JsonRecord, AbsentNullAndWrongKindsKeepDefaults) {
  struct Case {
    const char* text;
    int version;
    int skin;
    float cash;
    std::string nick;
    uint8_t small;
  };
  // Refusal is per member: in the fourth row version refuses 2.5 while consumeCash takes 2. The
  // ranges are tested at their edges: 256 must leave small at 7 instead of wrapping to 0, while
  // 255 and -2147483648 are accepted.
  const Case cases[] = {
      {R"({})", 0, -1, 0.f, "", 7},
      {R"({"version":null,"skinLimitedIndex":null,"nickName":null})", 0, -1, 0.f, "", 7},
      {R"({"version":"3","skinLimitedIndex":true,"nickName":5,"consumeCash":"x"})", 0, -1, 0.f, "", 7},
      {R"({"version":2.5,"consumeCash":2})", 0, -1, 2.f, "", 7},         // floats do not fill ints; ints fill floats
      {R"({"version":3000000000,"small":256})", 0, -1, 0.f, "", 7},     // out of the field's range
      {R"({"small":-1,"version":-2147483648})", -2147483648, -1, 0.f, "", 7},
      {R"({"unknown":1,"skinLimitedIndex":4,"nickName":"a"})", 0, 4, 0.f, "a", 7},
      {R"({"consumeCash":1e-3,"small":255})", 0, -1, 0.001f, "", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Profile p = Read(c.text);
    EXPECT_EQ(p.version, c.version);
    EXPECT_EQ(p.skinLimitedIndex, c.skin);
    EXPECT_EQ(p.consumeCash, c.cash);
    EXPECT_EQ(p.nickName, c.nick);
    EXPECT_EQ(p.small, c.small);
  }
}

TEST(JsonRecord, NestedRecordsAndListsFollowTheSameRules) {
  // A nested record that is not an object keeps its fields; a list that is
  // not an array keeps its elements; wrong elements read as defaults.
  Profile p;
  p.startTime.ticks = 5;
  p.tutorials = {9};
  JsonValue text = ParseJson(R"({"startTime":null,"simpleTutorialDataList":{},"cardDataList":[{"Key":"a"},null,7]})").value;
  ReadRecord(text, p);
  EXPECT_EQ(p.startTime.ticks, 5);
  EXPECT_EQ(p.tutorials, std::vector<int>{9});
  // The null and the 7 still take up a slot, so indices match the JSON array.
  ASSERT_EQ(p.cards.size(), 3u);
  EXPECT_EQ(p.cards[0].key, "a");
  EXPECT_EQ(p.cards[0].level, 1);
  EXPECT_EQ(p.cards[1].key, "");
  EXPECT_EQ(p.cards[2].level, 1);

  // Reads over the same Profile again. An empty array is a real value and clears the 9 that the {}
  // above left alone.
  ReadRecord(ParseJson(R"({"startTime":{"Ticks":-1},"simpleTutorialDataList":[]})").value, p);
  EXPECT_EQ(p.startTime.ticks, -1);
  EXPECT_TRUE(p.tutorials.empty());
}

}  // namespace
}  // namespace qm
