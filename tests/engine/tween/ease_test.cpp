// Every ease family at asymmetric points, values worked out from the closed
// forms by hand (the arithmetic is in each row's comment).
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace qm {
namespace {

struct EaseRow {
  Ease ease;
  float at01, at03, at07, at09;
};

// Sine: 1-cos(t*pi/2), sin(t*pi/2), (1-cos(pi*t))/2.
// Powers: In t^n; Out 1-(1-t)^n; InOut 2^(n-1)*t^n below 0.5, 1-(2-2t)^n/2 above.
// Expo: 2^(10t-10); 1-2^(-10t); 2^(20t-10)/2 and (2-2^(10-20t))/2.
// Circ: 1-sqrt(1-t^2); sqrt(1-(t-1)^2); (1-sqrt(1-4t^2))/2 and (1+sqrt(1-(2-2t)^2))/2.
// Elastic (period 0.3): In -2^(10t-10)*sin((10t-10.75)*2pi/3), Out 2^(-10t)*sin((10t-0.75)*2pi/3)+1:
//   the sines land on +-1/2 and +-1 at these points, e.g. Out(0.1) = 2^-1*sin(pi/6)+1 = 1.25,
//   Out(0.3) = 2^-3*sin(3pi/2)+1 = 0.875, In(0.9) = -2^-1*sin(-7pi/6) = -0.25.
// Back (s = 1.70158): In 2.70158t^3-1.70158t^2, e.g. In(0.3) = 0.072943-0.153142 = -0.080200;
//   Out mirrors In: Out(t) = 1-In(1-t).
// Bounce: 7.5625t^2 on [0, 1/2.75), then arcs of 7.5625(t-c)^2 + 0.75 / 0.9375 / 0.984375.
const EaseRow kEaseTable[] = {
    {Ease::Linear, 0.1f, 0.3f, 0.7f, 0.9f},
    {Ease::InSine, 0.012312f, 0.108993f, 0.546010f, 0.843566f},
    {Ease::OutSine, 0.156434f, 0.453990f, 0.891007f, 0.987688f},
    {Ease::InOutSine, 0.024472f, 0.206107f, 0.793893f, 0.975528f},
    {Ease::InQuad, 0.01f, 0.09f, 0.49f, 0.81f},
    {Ease::OutQuad, 0.19f, 0.51f, 0.91f, 0.99f},
    {Ease::InOutQuad, 0.02f, 0.18f, 0.82f, 0.98f},
    {Ease::InCubic, 0.001f, 0.027f, 0.343f, 0.729f},
    {Ease::OutCubic, 0.271f, 0.657f, 0.973f, 0.999f},
    {Ease::InOutCubic, 0.004f, 0.108f, 0.892f, 0.996f},
    {Ease::InQuart, 0.0001f, 0.0081f, 0.2401f, 0.6561f},
    {Ease::OutQuart, 0.3439f, 0.7599f, 0.9919f, 0.9999f},
    {Ease::InOutQuart, 0.0008f, 0.0648f, 0.9352f, 0.9992f},
    {Ease::InQuint, 0.00001f, 0.00243f, 0.16807f, 0.59049f},
    {Ease::OutQuint, 0.40951f, 0.83193f, 0.99757f, 0.99999f},
    {Ease::InOutQuint, 0.00016f, 0.03888f, 0.96112f, 0.99984f},
    {Ease::InExpo, 0.001953f, 0.007813f, 0.125f, 0.5f},          // 2^-9, 2^-7, 2^-3, 2^-1
    {Ease::OutExpo, 0.5f, 0.875f, 0.992188f, 0.998047f},         // 1-2^-1, 1-2^-3, 1-2^-7, 1-2^-9
    {Ease::InOutExpo, 0.001953f, 0.03125f, 0.96875f, 0.998047f},  // 2^-8/2, 2^-4/2, ...
    {Ease::InCirc, 0.005013f, 0.046061f, 0.285857f, 0.564110f},
    {Ease::OutCirc, 0.435890f, 0.714143f, 0.953939f, 0.994987f},
    {Ease::InOutCirc, 0.010102f, 0.1f, 0.9f, 0.989898f},
    {Ease::InElastic, 0.001953f, -0.003906f, 0.125f, -0.25f},
    {Ease::OutElastic, 1.25f, 0.875f, 1.003906f, 0.998047f},
    {Ease::InOutElastic, 0.000339f, 0.023939f, 0.976061f, 0.999661f},
    {Ease::InBack, -0.014314f, -0.080200f, 0.092868f, 0.591172f},
    {Ease::OutBack, 0.408828f, 0.907132f, 1.080200f, 1.014314f},
    {Ease::InOutBack, -0.037519f, -0.078833f, 1.078833f, 1.037519f},
    {Ease::InBounce, 0.011875f, 0.069375f, 0.319375f, 0.924375f},
    {Ease::OutBounce, 0.075625f, 0.680625f, 0.930625f, 0.988125f},
    {Ease::InOutBounce, 0.03f, 0.045f, 0.955f, 0.97f},
};

TEST(EaseTest, TableAtAsymmetricPoints) {
  for (const EaseRow& row : kEaseTable) {
    SCOPED_TRACE(std::string(EaseName(row.ease)));
    EXPECT_NEAR(EvaluateEase(row.ease, 0.1f), row.at01, 2e-5f);
    EXPECT_NEAR(EvaluateEase(row.ease, 0.3f), row.at03, 2e-5f);
    EXPECT_NEAR(EvaluateEase(row.ease, 0.7f), row.at07, 2e-5f);
    EXPECT_NEAR(EvaluateEase(row.ease, 0.9f), row.at09, 2e-5f);
  }
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsOutsideTheRange) {
  for (const EaseRow& row : kEaseTable) {
    SCOPED_TRACE(std::string(EaseName(row.ease)));
    EXPECT_NEAR(EvaluateEase(row.ease, 0), 0, 1e-6f);
    EXPECT_NEAR(EvaluateEase(row.ease, 1), 1, 1e-6f);
    EXPECT_EQ(EvaluateEase(row.ease, -0.5f), 0);
    EXPECT_EQ(EvaluateEase(row.ease, 1.5f), 1);
  }
}

TEST(EaseTest, BackAndElasticOvershootWhereOthersStayInRange) {
  float backPeak = 0, elasticPeak = 0, inBackLow = 0;
  for (int i = 1; i < 1000; ++i) {
    float t = i / 1000.0f;
    backPeak = std::max(backPeak, EvaluateEase(Ease::OutBack, t));
    elasticPeak = std::max(elasticPeak, EvaluateEase(Ease::OutElastic, t));
    inBackLow = std::min(inBackLow, EvaluateEase(Ease::InBack, t));
    for (Ease e : {Ease::OutQuad, Ease::InOutCubic, Ease::OutExpo, Ease::OutCirc, Ease::OutBounce, Ease::InSine}) {
      ASSERT_GE(EvaluateEase(e, t), -1e-6f) << EaseName(e) << " at " << t;
      ASSERT_LE(EvaluateEase(e, t), 1 + 1e-6f) << EaseName(e) << " at " << t;
    }
  }
  // The back overshoot of s = 1.70158 peaks 10% past the end (and dips 10% before the start for In).
  EXPECT_NEAR(backPeak, 1.1f, 1e-3f);
  EXPECT_NEAR(inBackLow, -0.1f, 1e-3f);
  // Out-elastic's first swing crests at about 1.373 near t = 0.135 (it is 1.25 at 0.1).
  EXPECT_NEAR(elasticPeak, 1.373f, 1e-3f);
}

TEST(EaseTest, BounceTouchesTheEndAtEachContactAndDipsBetween) {
  // Contacts at 1/2.75, 2/2.75, 2.5/2.75; midway in the arcs the curve falls back.
  for (float contact : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) EXPECT_NEAR(EvaluateEase(Ease::OutBounce, contact), 1, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::OutBounce, 1.5f / 2.75f), 0.75f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::OutBounce, 2.25f / 2.75f), 0.9375f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::OutBounce, 2.625f / 2.75f), 0.984375f, 1e-5f);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
  for (const EaseRow& row : kEaseTable) EXPECT_EQ(ParseEase(EaseName(row.ease)), row.ease);
  EXPECT_FALSE(ParseEase("OutQuadratic").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace qm
