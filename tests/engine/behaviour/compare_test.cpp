/*
 * Checks Compare for floats and ints, and the conversion between comparison methods and their
 * names. The numeric tests walk tables of operands, method, threshold and expected result, so a
 * new rule is covered by adding a row. The threshold widens equality only, and the last test ties
 * each method's name to its parser.
 */
#include "engine/behaviour/compare.h"

#include <gtest/gtest.h>

#include <climits>

namespace qm {
namespace {

TEST(Compare, FloatMethodsAndThreshold) {
  struct Case {
    float a, b;
    CompareMethod method;
    float threshold;
    bool expected;
  };
  // The equality rows stay 0.01 away from the 0.05 limit on either side, so float rounding cannot
  // flip them.
  const Case cases[] = {
      // The distance check's example: 3.04 is within 0.05 of 3, 3.06 is not.
      {3.04f, 3.0f, CompareMethod::EqualTo, 0.05f, true},
      {3.06f, 3.0f, CompareMethod::EqualTo, 0.05f, false},
      {2.96f, 3.0f, CompareMethod::EqualTo, 0.05f, true},
      {2.94f, 3.0f, CompareMethod::EqualTo, 0.05f, false},
      {3.0f, 3.0f, CompareMethod::EqualTo, 0.0f, true},
      // Ordered methods ignore the threshold.
      {3.01f, 3.0f, CompareMethod::GreaterThan, 0.05f, true},
      {3.0f, 3.0f, CompareMethod::GreaterThan, 0.05f, false},
      {2.99f, 3.0f, CompareMethod::LessThan, 0.05f, true},
      {3.0f, 3.0f, CompareMethod::LessThan, 0.05f, false},
      {3.0f, 3.0f, CompareMethod::GreaterOrEqual, 0.05f, true},
      {2.99f, 3.0f, CompareMethod::GreaterOrEqual, 0.05f, false},
      {3.0f, 3.0f, CompareMethod::LessOrEqual, 0.05f, true},
      {3.01f, 3.0f, CompareMethod::LessOrEqual, 0.05f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compare(c.a, c.b, c.method, c.threshold), c.expected)
        << c.a << " " << CompareMethodName(c.method) << " " << c.b << " within " << c.threshold;
  }
}

TEST(Compare, IntMethodsIncludingExtremes) {
  struct Case {
    int a, b;
    CompareMethod method;
    int threshold;
    bool expected;
  };
  // The row 5, 7 with threshold 2 shows that the limit is inclusive. In wrapping 32-bit arithmetic
  // INT_MIN - INT_MAX would come out as 1, which is within 10, so the extreme row fails if the
  // difference is taken that way.
  const Case cases[] = {
      {5, 5, CompareMethod::EqualTo, 0, true},
      {5, 6, CompareMethod::EqualTo, 0, false},
      {5, 7, CompareMethod::EqualTo, 2, true},
      {INT_MIN, INT_MAX, CompareMethod::EqualTo, 10, false},  // no overflow into a small difference
      {INT_MAX, INT_MIN, CompareMethod::GreaterThan, 0, true},
      {4, 5, CompareMethod::LessThan, 0, true},
      {5, 5, CompareMethod::GreaterOrEqual, 0, true},
      {6, 5, CompareMethod::LessOrEqual, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compare(c.a, c.b, c.method, c.threshold), c.expected)
        << c.a << " " << CompareMethodName(c.method) << " " << c.b;
  }
}

TEST(Compare, MethodNamesRoundTrip) {
  for (CompareMethod m : {CompareMethod::EqualTo, CompareMethod::GreaterThan, CompareMethod::LessThan,
                          CompareMethod::GreaterOrEqual, CompareMethod::LessOrEqual}) {
    EXPECT_EQ(ParseCompareMethod(CompareMethodName(m)), m);
  }
  // Names match by exact case, and an unknown one gives an empty optional instead of a default
  // method.
  EXPECT_EQ(ParseCompareMethod("equalto"), std::nullopt);
}

}  // namespace
}  // namespace qm
