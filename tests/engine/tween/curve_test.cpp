// Keyframe curves: Hermite between keys, clamping outside, steps, and reading from JSON.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/json/json.h"
#include "engine/tween/curve.h"

namespace qm {
namespace {

JsonValue Parse(std::string_view text) {
  JsonParseResult r = ParseJson(text);
  EXPECT_TRUE(r.ok) << r.error.ToString();
  return r.value;
}

TEST(CurveTest, HermiteBetweenKeysUsesTangentsScaledByTheGap) {
  // Flat tangents: the smoothstep 3s^2 - 2s^3.
  AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
  // A gap of 2 s with an out-tangent of 2/s: at s = 0.5, h10 * 2 * 2 = 0.125 * 4 adds 0.5.
  AnimationCurve sloped({{0, 0, 0, 2}, {2, 1, 0, 0}});
  EXPECT_NEAR(sloped.Evaluate(1), 1.0f, 1e-6f);
  // Keys given out of order are sorted.
  AnimationCurve shuffled({{1, 1, 0, 0}, {0, 0, 0, 0}});
  EXPECT_NEAR(shuffled.Evaluate(0.25f), 0.15625f, 1e-6f);
}

TEST(CurveTest, OutsideTheKeysHoldsTheEndValuesAndNoKeysGiveZero) {
  AnimationCurve c({{0.5f, 2, 0, 0}, {1.5f, 4, 0, 0}});
  EXPECT_EQ(c.Evaluate(-3), 2);
  EXPECT_EQ(c.Evaluate(0.5f), 2);
  EXPECT_EQ(c.Evaluate(1.5f), 4);
  EXPECT_EQ(c.Evaluate(9), 4);
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0);
  EXPECT_EQ(AnimationCurve::Constant(0.7f).Evaluate(0.3f), 0.7f);
}

TEST(CurveTest, NormalisedEvaluationStretchesTheKeySpanOverZeroToOne) {
  AnimationCurve c = AnimationCurve::Linear(2, 10, 6, 30);
  EXPECT_NEAR(c.EvaluateNormalised(0), 10, 1e-5f);
  EXPECT_NEAR(c.EvaluateNormalised(0.25f), 15, 1e-5f);
  EXPECT_NEAR(c.EvaluateNormalised(1), 30, 1e-5f);
}

TEST(CurveTest, ReadsKeysWithAndWithoutTangents) {
  // Two-number keys get neighbour slopes: a broken line through the points.
  CurveReadResult line = ReadCurve(Parse("[[0, 0], [1, 2], [3, 0]]"));
  ASSERT_TRUE(line.ok) << line.error;
  EXPECT_NEAR(line.curve.Evaluate(0.5f), 1, 1e-5f);
  EXPECT_NEAR(line.curve.Evaluate(2), 1, 1e-5f);
  EXPECT_NEAR(line.curve.Evaluate(2.5f), 0.5f, 1e-5f);
  // Four-number keys keep their tangents; "inf" makes a step.
  CurveReadResult explicitKeys = ReadCurve(Parse("[[0, 0, 0, 0], [1, 1, 0, 0]]"));
  ASSERT_TRUE(explicitKeys.ok);
  EXPECT_NEAR(explicitKeys.curve.Evaluate(0.25f), 0.15625f, 1e-6f);
  CurveReadResult step = ReadCurve(Parse(R"([[0, 1, 0, "inf"], [1, 0, "inf", 0]])"));
  ASSERT_TRUE(step.ok) << step.error;
  EXPECT_EQ(step.curve.Evaluate(0.99f), 1);
  EXPECT_EQ(step.curve.Evaluate(1), 0);
  EXPECT_TRUE(ReadCurve(Parse("[]")).ok);
}

TEST(CurveTest, BadKeysSayWhichKeyAndWhy) {
  struct Case {
    const char* json;
    const char* mentions;
  } cases[] = {
      {R"({"keys": []})", "must be an array"},
      {"[[0, 0], [1]]", "key 1"},
      {"[[0, 0], [1, 1, 0]]", "key 1"},
      {R"([[0, "a"]])", "key 0"},
      {R"([[0, 0, "up", 0]])", "tangents"},
      {"[[1, 0], [0.5, 1]]", "before the previous key"},
  };
  for (const Case& c : cases) {
    CurveReadResult r = ReadCurve(Parse(c.json));
    EXPECT_FALSE(r.ok) << c.json;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.json << " -> " << r.error;
  }
}

}  // namespace
}  // namespace qm
