/*
 * Pins down how a JsonValue is read, built, edited, copied and compared. Reading is forgiving: a
 * missing name, a wrong kind or a number out of range yields null or the caller's fallback, and
 * Find or Contains tells absent from present. Objects keep their members in file order with
 * duplicates included, while lookups by name answer with the first one. Wide objects answer
 * through a hash index built on first lookup, so several tests mix lookups with edits, copies and
 * threads to see that the index still agrees with the member list.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/json.h"

namespace qm {
namespace {

// Hands back the value even when parsing failed; the failure is recorded and the caller's own
// checks go on.
JsonValue Parse(std::string_view text) {
  JsonParseResult r = ParseJson(text);
  EXPECT_TRUE(r.ok) << r.error.ToString();
  return r.value;
}

TEST(JsonValue, AbsentGivesNullZeroOrEmptyAndCanBeToldFromPresent) {
  JsonValue v = Parse(R"({"a":0,"b":null,"s":""})");
  EXPECT_TRUE(v["missing"].IsNull());
  EXPECT_EQ(v["missing"].AsInt(), 0);
  EXPECT_EQ(v["missing"].AsString(), "");
  // Each lookup on an absent value gives another null that can be looked into again, so the chain
  // needs no checks on the way and ends at the fallback 7.
  EXPECT_EQ(v["missing"]["deeper"][3].AsInt(7), 7);
  EXPECT_EQ(v.Find("missing"), nullptr);
  ASSERT_NE(v.Find("b"), nullptr);  // present though null
  EXPECT_TRUE(v.Find("b")->IsNull());
  EXPECT_TRUE(v.Contains("a"));
  EXPECT_TRUE(v.Contains("s"));
  // Lookups on values that are not objects or arrays are just absent.
  EXPECT_TRUE(v["a"]["x"].IsNull());
  EXPECT_TRUE(v["a"][0].IsNull());
  EXPECT_EQ(v["a"].Size(), 0u);
}

TEST(JsonValue, ConversionsBetweenKinds) {
  struct Case {
    const char* text;
    int as_int;
    int64_t as_int64;
    double as_double;
    bool as_bool;
    std::string_view as_string;
  };
  // The fallback of -1 differs from the numbers expected on success, so a refused conversion
  // cannot pass for a converted one. 3000000000 is above 2147483647, so AsInt falls back while
  // AsInt64 and AsDouble succeed.
  const Case cases[] = {
      {"42", 42, 42, 42.0, false, ""},
      {"-3.9", -3, -3, -3.9, false, ""},          // truncated toward zero
      {"1e300", -1, -1, 1e300, false, ""},         // out of range: fallback
      {"3000000000", -1, 3000000000, 3e9, false, ""},  // beyond int only
      {"true", -1, -1, -1.0, true, ""},
      {"\"12\"", -1, -1, -1.0, false, "12"},       // strings are not numbers
      {"null", -1, -1, -1.0, false, ""},
      {"[1]", -1, -1, -1.0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonValue v = Parse(c.text);
    EXPECT_EQ(v.AsInt(-1), c.as_int);
    EXPECT_EQ(v.AsInt64(-1), c.as_int64);
    EXPECT_EQ(v.AsDouble(-1), c.as_double);
    EXPECT_EQ(v.AsBool(false), c.as_bool);
    EXPECT_EQ(v.AsString(), c.as_string);
  }
}

TEST(JsonValue, ExactSixtyFourBitIntegers) {
  JsonValue v = Parse(
      R"({"ticks":637000000000000001,"neg":-637000000000000001,"min":-9223372036854775808,)"
      R"("max":9223372036854775807,"umax":18446744073709551615,"wide":18446744073709551616})");
  EXPECT_EQ(v["ticks"].Kind(), JsonKind::Int);
  EXPECT_EQ(v["ticks"].AsInt64(), 637000000000000001);
  EXPECT_EQ(v["neg"].AsInt64(), -637000000000000001);
  EXPECT_EQ(v["min"].AsInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(v["max"].AsInt64(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(v["umax"].Kind(), JsonKind::UInt);
  EXPECT_EQ(v["umax"].AsUInt64(), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(v["umax"].AsInt64(-1), -1);  // does not fit
  // A negative number has no unsigned form, so the fallback comes back instead of a wrapped value.
  EXPECT_EQ(v["neg"].AsUInt64(5), 5u);
  // Beyond 64 bits the number is kept as a floating value.
  EXPECT_EQ(v["wide"].Kind(), JsonKind::Double);
  // This is 2 to the power 64, which a double holds exactly, so an equality check is fair here.
  EXPECT_EQ(v["wide"].AsDouble(), 18446744073709551616.0);

  EXPECT_EQ(WriteJson(v["ticks"]), "637000000000000001");
  EXPECT_EQ(WriteJson(v["min"]), "-9223372036854775808");
  EXPECT_EQ(WriteJson(v["umax"]), "18446744073709551615");
  // Built from unsigned types, small values normalise to Int.
  EXPECT_EQ(JsonValue(uint64_t{5}).Kind(), JsonKind::Int);
  EXPECT_EQ(JsonValue(uint64_t{5}), JsonValue(5));
}

TEST(JsonValue, MembersKeepFileOrder) {
  JsonValue v = Parse(R"({"zeta":1,"alpha":2,"mid":3,"beta":4})");
  std::string names;
  for (const JsonMember& m : v.Members()) names += m.name + ",";
  EXPECT_EQ(names, "zeta,alpha,mid,beta,");
  EXPECT_EQ(v.Size(), 4u);
}

TEST(JsonValue, DuplicatesFirstWinsForLookupAllKeptForIteration) {
  JsonValue v = Parse(R"({"k":1,"x":0,"k":2,"y":0,"x":5,"k":3})");
  EXPECT_EQ(v["k"].AsInt(), 1);
  EXPECT_EQ(v["x"].AsInt(), 0);
  ASSERT_EQ(v.Size(), 6u);
  EXPECT_EQ(v.Members()[2].name, "k");
  EXPECT_EQ(v.Members()[2].value.AsInt(), 2);
  auto dups = v.DuplicateNames();
  // k occurs three times yet is listed once.
  ASSERT_EQ(dups.size(), 2u);
  EXPECT_EQ(dups[0], "k");
  EXPECT_EQ(dups[1], "x");
  EXPECT_TRUE(Parse(R"({"a":1,"b":2})").DuplicateNames().empty());
}

// Wide objects go through the hash index; it must agree with a linear scan,
// including first-wins on duplicates and after edits.
TEST(JsonValue, WideObjectLookupsMatchFileOrder) {
  std::string text = "{";
  const int n = 5000;
  for (int i = 0; i < n; ++i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // The loop leaves a comma after its last member; the repeated m17 follows it, which keeps the
  // text valid and makes n + 1 members.
  text += "\"m17\":-1}";
  JsonValue v = Parse(text);
  ASSERT_EQ(v.Size(), static_cast<size_t>(n + 1));
  // The fallback -9 is no member's value, so a missed lookup cannot pass. At i = 17 the answer
  // must be 17 and not the later -1.
  for (int i = 0; i < n; ++i) ASSERT_EQ(v["m" + std::to_string(i)].AsInt(-9), i) << i;
  EXPECT_EQ(v["m17"].AsInt(), 17);
  EXPECT_FALSE(v.Contains("m5000"));
  EXPECT_EQ(v.DuplicateNames(), std::vector<std::string_view>{"m17"});

  // Set overwrites the first member of that name or appends a new one, while Add appends even when
  // the name is taken. The last member is therefore the 44 added under m4, though m4 still reads
  // 4.
  v.Set("m3", 33);
  v.Set("new", 1);
  v.Add("m4", 44);  // duplicate: lookups still see the first
  EXPECT_EQ(v["m3"].AsInt(), 33);
  EXPECT_EQ(v["new"].AsInt(), 1);
  EXPECT_EQ(v["m4"].AsInt(), 4);
  EXPECT_EQ(v.Members().back().value.AsInt(), 44);

  // Copies carry a working index.
  JsonValue copy = v;
  EXPECT_EQ(copy["m4999"].AsInt(), 4999);
  EXPECT_EQ(copy, v);
}

// The index of a wide object is built by whichever reader looks first.
TEST(JsonValue, FirstLookupsFromSeveralThreadsAgree) {
  std::string text = "{";
  for (int i = 0; i < 2000; ++i) text += (i ? ",\"n" : "\"n") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  for (int round = 0; round < 20; ++round) {
    // Parsed anew in every round, because after the first lookups the index exists and there would
    // be no race left to exercise.
    const JsonValue v = Parse(text);
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
      readers.emplace_back([&v, &wrong, t] {
        // Thread t reads the members t, t + 7, t + 14 and so on, so the four threads ask for
        // different names while all may find the index not yet built.
        for (int i = t; i < 2000; i += 7) {
          if (v["n" + std::to_string(i)].AsInt(-1) != i) ++wrong;
        }
      });
    }
    // The joins must come before wrong is read and before the round ends, since the threads hold
    // references to v and wrong.
    for (std::thread& reader : readers) reader.join();
    ASSERT_EQ(wrong.load(), 0);
  }
}

TEST(JsonValue, BuildingAndEditing) {
  JsonValue v;
  v.Set("name", "Aria");
  v.Set("level", 3);
  // Set returns a reference to the value stored inside v, so the pushes below appear in v's own
  // output.
  JsonValue& list = v.Set("list", JsonValue::MakeArray());
  list.Push(1);
  list.Push("two");
  // Push likewise returns the new element, which lets the deep member be set on the object already
  // in the list.
  list.Push(JsonValue::MakeObject()).Set("deep", true);
  v.Set("level", 4);  // replaces in place, keeps position
  EXPECT_EQ(WriteJson(v), R"({"name":"Aria","level":4,"list":[1,"two",{"deep":true}]})");
  EXPECT_EQ(v["list"][2]["deep"].AsBool(), true);
  EXPECT_EQ(v["list"].Size(), 3u);
  EXPECT_TRUE(v["list"][3].IsNull());

  JsonValue& found = *v.Find("level");
  found = JsonValue(5);
  EXPECT_EQ(v["level"].AsInt(), 5);

  // Push on a non-array replaces it with a fresh array.
  JsonValue scalar(1);
  scalar.Push(2);
  EXPECT_EQ(WriteJson(scalar), "[2]");
}

TEST(JsonValue, BuiltObjectsStayIndexedWhileGrowing) {
  JsonValue v;
  for (int i = 0; i < 3000; ++i) {
    v.Add("k" + std::to_string(i), i);
    // Lookups between additions build the index early; growth must keep it right.
    if (i % 97 == 0) {
      ASSERT_EQ(v["k" + std::to_string(i)].AsInt(-1), i);
      ASSERT_EQ(v["k0"].AsInt(-1), 0);
      // The next name is not there yet, so an index that answered for it would be wrong.
      ASSERT_FALSE(v.Contains("k" + std::to_string(i + 1)));
    }
  }
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(v["k" + std::to_string(i)].AsInt(-1), i);
  v.Add("k5", -5);
  EXPECT_EQ(v["k5"].AsInt(), 5);

  JsonValue list;
  for (int i = 0; i < 1000; ++i) list.Push(JsonValue("item number " + std::to_string(i)));
  ASSERT_EQ(list.Size(), 1000u);
  EXPECT_EQ(list[999].AsString(), "item number 999");
  EXPECT_EQ(list[0].AsString(), "item number 0");
}

TEST(JsonValue, StringsOfEveryLengthSurviveCopiesAndMoves) {
  for (size_t length : {0u, 1u, 13u, 14u, 15u, 16u, 100u}) {
    SCOPED_TRACE(length);
    const std::string text(length, 'x');
    JsonValue original(text);
    JsonValue copy = original;
    JsonValue moved = std::move(copy);
    // Stronger than the usual "valid but unspecified" state of a moved-from object: callers may
    // rely on null.
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(moved.AsString(), text);
    EXPECT_EQ(original.AsString(), text);
    EXPECT_EQ(moved, original);
    EXPECT_NE(moved, JsonValue(text + "y"));
  }
  // Taking a child out of its own parent.
  JsonValue v = ParseJson(R"({"keep":{"deep":"a long string beyond the inline size"},"drop":[1,2]})").value;
  // The source lives inside the tree that this assignment replaces, so its content has to be taken
  // out before the old tree is released.
  v = std::move(*v.Find("keep"));
  EXPECT_EQ(v["deep"].AsString(), "a long string beyond the inline size");
  EXPECT_FALSE(v.Contains("drop"));
  JsonValue w = ParseJson(R"([[1,[2]],3])").value;
  // Here the child is copied into a temporary first, which no longer depends on w when w is
  // overwritten.
  w = JsonValue(w[0]);
  EXPECT_EQ(WriteJson(w), "[1,[2]]");
}

TEST(JsonValue, EqualityComparesNumbersByValue) {
  EXPECT_EQ(JsonValue(1), JsonValue(int64_t{1}));
  EXPECT_EQ(JsonValue(0.5f), JsonValue(0.5));
  EXPECT_NE(JsonValue(1), JsonValue(1.0));  // integer vs floating differ
  // Widening 0.1f gives 0.10000000149011612, not 0.1, whereas the 0.5 above is exact in both
  // widths.
  EXPECT_NE(JsonValue(0.1f), JsonValue(0.1));
  EXPECT_NE(Parse(R"({"a":1,"b":2})"), Parse(R"({"b":2,"a":1})"));  // order matters
  EXPECT_EQ(Parse(R"([1,{"a":"x"}])"), Parse(R"([ 1 , { "a" : "x" } ])"));
  EXPECT_NE(JsonValue(), JsonValue(false));
}

}  // namespace
}  // namespace qm
