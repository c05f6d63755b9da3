// Util's guards, bit flags, level formulas, chance tests and text helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "foundation/collection_extensions.h"
#include "foundation/util_bits.h"
#include "foundation/util_chance.h"
#include "foundation/util_guards.h"
#include "foundation/util_level.h"
#include "foundation/util_text.h"

namespace qm {

// Inline because util_geometry_test.cpp defines the same function in the same namespace. The two
// bodies must stay identical, or the program breaks the one-definition rule.
inline EngineConfig SeededConfig(uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  return config;
}

// The values are single bits, so names can be combined: Castle with SkinShop is 1 | 4 = 5, which
// the parsing test relies on.
#define QM_TEST_TAVRENDEL_TYPE(X) X(None, 0) X(Castle, 1) X(ArtifactLab, 2) X(SkinShop, 4)
QM_NAMED_ENUM(eTavrendelType, QM_TEST_TAVRENDEL_TYPE)

namespace {

TEST(UtilGuardsTest, EmptinessAndRanges) {
  std::vector<int> three{1, 2, 3};
  const std::vector<int>* absent = nullptr;
  EXPECT_TRUE(Util::IsNullOrEmpty(absent));
  EXPECT_TRUE(Util::IsNullOrEmpty(std::vector<int>{}));
  EXPECT_FALSE(Util::IsNullOrEmpty(three));
  // An absent list has no valid index, so even 0 is out of range.
  EXPECT_TRUE(Util::OutOfRange(0, absent));
  EXPECT_FALSE(Util::OutOfRange(2, 3));
  // The count itself is already outside: with 3 elements the last valid index is 2.
  EXPECT_TRUE(Util::OutOfRange(3, 3));
  EXPECT_TRUE(Util::OutOfRange(-1, three));
  EXPECT_FALSE(Util::OutOfRange(1, 1, three)) << "index 1 x 1 + 1 = 2";
  EXPECT_TRUE(Util::OutOfRange(1, 2, three)) << "index 1 x 2 + 2 = 4";
  EXPECT_TRUE(Util::IsLast(2, three));
  EXPECT_FALSE(Util::IsLast(1, three));
  EXPECT_TRUE(Util::IsLast(0, absent)) << "guarded: nothing comes after any index";
  // The lower bound belongs to the range.
  EXPECT_TRUE(Util::IsInner(5, 5, 6));
  EXPECT_FALSE(Util::IsInner(6.5f, 5.0f, 6.0f));
  // Order is kept and an empty array adds nothing.
  EXPECT_EQ(Util::ConcatArrays(three, std::vector<int>{}, std::vector<int>{4}), (std::vector<int>{1, 2, 3, 4}));
}

// A scoped enum does not convert to int by itself, so passing it to HasBit covers enum arguments.
enum class eFlags : int { A = 1, B = 2, C = 4 };

TEST(UtilBitsTest, FlagsAndPackedPairs) {
  // 5 is binary 101 and 4 | 2 is 110. They share the bit 4, which is enough here but not for
  // HasBitExact, since bit 2 is missing.
  EXPECT_TRUE(Util::HasBit(5, 4 | 2)) << "any of the bits";
  EXPECT_FALSE(Util::HasBitExact(5, 4 | 2)) << "all of the bits";
  EXPECT_TRUE(Util::HasBit(eFlags::C, 4));
  EXPECT_EQ(Util::AddBit(1, 4), 5);
  EXPECT_EQ(Util::SubBit(7, 2), 5);
  EXPECT_TRUE(Util::HasLayer(1 << 3, 35)) << "layer numbers wrap at 32";
  // -1 wraps to layer 31, whose bit is the sign bit of an int.
  EXPECT_TRUE(Util::HasLayer(int(0x80000000u), -1));
  // The upper 16 bits are read as a signed number, so a set top bit gives a negative result.
  EXPECT_LT(Util::GetLParam(int(0x80010002u)), 0);
  // -3 travels in the upper half and 7 in the lower half, and neither disturbs the other on the
  // way back.
  EXPECT_EQ(Util::GetLParam(Util::GetParam(-3, 7)), -3);
  EXPECT_EQ(Util::GetRParam(Util::GetParam(-3, 7)), 7);
  // Replaces the upper half and keeps the lower one: 5 goes above 0x1234.
  EXPECT_EQ(Util::SetLParam(0x1234, 5), 0x51234);
  EXPECT_EQ(Util::SetRParam(0x51234, 9), 0x50009);
  // A right value wider than 16 bits spills into the left half: 0x10000 | 0x20000 = 0x30000.
  EXPECT_EQ(Util::GetParam(1, 0x20000), 0x30000) << "r is not masked";
}

TEST(UtilLevelTest, LevelFormulas) {
  struct Case {
    int unit;
    // The first row works out as 100 x 1.1^2 + 10 x 2 = 121 + 20 = 141: unit 3 stands two steps
    // above the base. Units 1 and 0 return the base value untouched, fraction included.
    float value, increace, rate, want;
  } cases[] = {
      {3, 100, 10, 1.1f, 141},
      {5, 10, 0, 1.5f, 51},  // 50.625 rounded
      {2, 0.5f, 0.1f, 1, 0.6f},  // the previous raw value truncates 0.5 to 0, so 0.6 keeps its fraction
      {2, 1.5f, 0.9f, 1, 2},     // 2.4 rounded, having grown by at least 1
      {1, 0.5f, 0.1f, 1, 0.5f},
      {0, 7.7f, 1, 2, 7.7f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Util::CalcValueToIncreaseToRate(c.unit, c.value, c.increace, c.rate), c.want) << "unit " << c.unit;
  // The previous value is truncated toward zero, so -2.7 becomes -2 and not -3.
  EXPECT_FLOAT_EQ(Util::CalcValueToIncreaseToRatePrev(1, -2.7f, 0, 1), -2);
  // Unit 3 adds two increases: 10 + 2 x 0.25 = 10.5, an exact half.
  EXPECT_FLOAT_EQ(Util::CalcValueToIncrease(3, 10, 0.25f), 10) << "10.5 goes to the even 10";
  EXPECT_FLOAT_EQ(Util::CalcValueToIncrease(3, 10, 0.75f), 12) << "11.5 goes to the even 12";
  // Units 1 and 0 add nothing and skip the rounding, so 10.5 keeps its half.
  EXPECT_FLOAT_EQ(Util::CalcValueToIncrease(1, 10.5f, 5), 10.5f);
  EXPECT_FLOAT_EQ(Util::CalcValueToIncrease(0, 10.5f, 5), 10.5f);
  EXPECT_FLOAT_EQ(Util::RoundHalfEven(2.5f), 2);
  EXPECT_FLOAT_EQ(Util::RoundHalfEven(3.5f), 4);
  // Zero over zero gives 0 instead of NaN, while a non-zero number over zero stays infinite.
  EXPECT_FLOAT_EQ(Util::DivideByZero(0, 0), 0);
  EXPECT_TRUE(std::isinf(Util::DivideByZero(3, 0)));
  EXPECT_FLOAT_EQ(Util::DivideByZero(3, 2), 1.5f);
}

class UtilChanceTest : public ::testing::Test {
 protected:
  Engine engine{SeededConfig(1234)};
};

TEST_F(UtilChanceTest, CertainAndImpossibleChances) {
  // One draw could pass by luck, so the limits are tried over many draws. Zero is given both as an
  // int and as a float.
  for (int i = 0; i < 500; ++i) {
    EXPECT_TRUE(Util::IsProbability01(RandomStream::Game, 1));
    EXPECT_FALSE(Util::IsProbability(RandomStream::Game, 0));
    EXPECT_FALSE(Util::IsProbability(RandomStream::Game, 0.0f));
  }
}

TEST_F(UtilChanceTest, WeightedIndexByDraw) {
  // The running sums are 0.2, 0.5 and 1. A draw picks the first sum it lies strictly below, so 0.2
  // already belongs to index 1. A draw of 1 lies below none of them and falls back to index 0.
  std::vector<float> weights{0.2f, 0.3f, 0.5f};
  struct Case {
    float draw;
    int want;
  } cases[] = {{0, 0}, {0.19f, 0}, {0.2f, 1}, {0.49f, 1}, {0.5f, 2}, {0.99f, 2}, {1, 0}};
  for (const Case& c : cases) EXPECT_EQ(Util::WeightedIndex(weights, c.draw, 1), c.want) << c.draw;
  // With a rate of 100 the sums become 20, 50 and 100, and 25 falls in the second.
  EXPECT_EQ(Util::WeightedIndex(weights, 25, 100), 1) << "the rate form scales the weights";
  // An empty list also answers 0, so the result alone does not prove that an element exists.
  EXPECT_EQ(Util::WeightedIndex({}, 0.5f, 1), 0);
}

TEST_F(UtilChanceTest, WeightedDrawsReplayUnderASeed) {
  std::vector<float> weights{0.2f, 0.3f, 0.5f};
  std::vector<int> first, second;
  for (int i = 0; i < 50; ++i) first.push_back(Util::Probability01Index(RandomStream::Game, weights));
  // Puts the stream back to the fixture's seed. The first fifty draws began from that same state,
  // so the second fifty must repeat them.
  engine.random(RandomStream::Game).SetSeed(1234);
  for (int i = 0; i < 50; ++i) second.push_back(Util::Probability01Index(RandomStream::Game, weights));
  EXPECT_EQ(first, second);
  int counts[3] = {};
  for (int i = 0; i < 3000; ++i) ++counts[Util::ProbabilityRateIndex(RandomStream::Game, weights)];
  // 3000 draws at 0.2 should give about 600, and at 0.5 about 1500. The margins are several
  // standard deviations wide, and the fixed seed makes the counts repeatable.
  EXPECT_NEAR(counts[0], 600, 120);
  EXPECT_NEAR(counts[2], 1500, 150);
}

TEST_F(UtilChanceTest, ProbabilityDivisionSplitsAndShuffles) {
  struct Case {
    float total, divide;
    // The full parts equal the total over the divisor, rounded up, and the last part takes the
    // rest: 10 in 3 gives 4, 4 and 2. A zero total, a divisor of zero or below, or NaN gives no
    // parts.
    std::vector<int> parts;  // sorted
  } cases[] = {
      {10, 3, {2, 4, 4}}, {10, 4, {1, 3, 3, 3}}, {9, 3, {3, 3, 3}}, {10, 2.5f, {2, 4, 4}},
      {10, 0, {}},        {0, 3, {}},            {10, -1, {}},      {NAN, 2, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> parts = Util::ProbabilityDivision(RandomStream::Game, c.total, c.divide);
    // The parts arrive in random order, so they are sorted before comparing.
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, c.parts) << c.total << " in " << c.divide;
  }
  bool shuffled = false;
  // Unshuffled, the remainder 2 would come last. A shuffle can leave it there by chance, hence up
  // to 20 tries.
  for (int i = 0; i < 20 && !shuffled; ++i) shuffled = Util::ProbabilityDivision(RandomStream::Game, 10, 3).back() != 2;
  EXPECT_TRUE(shuffled) << "the parts come in shuffled order";
}

TEST(UtilTextTest, ParseEnum) {
  struct Case {
    const char* text;
    // Case and outer spaces are ignored, plain numbers are accepted, and a comma list is combined
    // bit by bit, so "Castle, SkinShop" gives 5, a value without a name. One bad or empty item
    // turns the whole text into None.
    eTavrendelType want;
  } cases[] = {
      {"castle", eTavrendelType::Castle},
      {"Castle", eTavrendelType::Castle},
      {"  CASTLE ", eTavrendelType::Castle},
      {"", eTavrendelType::None},
      {"Barracks", eTavrendelType::None},
      {"2", eTavrendelType::ArtifactLab},
      {"+4", eTavrendelType::SkinShop},
      {"2x", eTavrendelType::None},
      {"Castle, SkinShop", eTavrendelType(5)},
      {"Castle,", eTavrendelType::None},
  };
  for (const Case& c : cases) EXPECT_EQ(Util::ParseEnum<eTavrendelType>(c.text), c.want) << '"' << c.text << '"';
}

TEST(UtilTextTest, OrdinalsAndConcatenation) {
  struct Case {
    int i;
    const char* want;
  } cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"},
               {21, "st"}, {112, "th"}, {-1, "th"}, {0, "th"}};
  // 11, 12 and 13 take "th" despite their last digit, and 112 shows that the rule looks at the
  // last two digits. Zero and negative numbers take "th" as well.
  for (const Case& c : cases) EXPECT_EQ(Util::OrdinalSuffixOf(c.i), c.want) << c.i;
  const char* absent = nullptr;
  // A null C string adds nothing to the result, and the other string types mix freely.
  EXPECT_EQ(Util::GetString("a", absent, std::string("b"), std::string_view("c")), "abc");
}

}  // namespace
}  // namespace qm
