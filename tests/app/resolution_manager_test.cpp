// The screen ratio: fit by height against the 720 x 1280 reference.
#include "app/resolution_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "foundation/global_data.h"

namespace qm {
namespace {

// Sets the reference resolution to 720 x 1280, calls Initialize with a size or with the engine's
// own screen size, and reads the results back from the manager's public fields. The height is
// fixed at 1280 and the width follows from it, so the cases differ mainly in how wide the screen
// is for its height. Initialize has to run before the fields are read.
class ResolutionManagerTest : public ::testing::Test {
 protected:
  ResolutionManagerTest() { GlobalData::Data().StendardResolution = {720, 1280}; }
  Engine engine;
  ResolutionManager& resolution = ResolutionManager::Instance();
};

TEST_F(ResolutionManagerTest, FitsTheUiAreaByHeight) {
  struct Case {
    int w, h;
    float heightRatio, width, current, ratioScale, scaleX;
  };
  // 1080 x 2400 gives 1280 / 2400 = 0.5333, a width of 1080 * 0.5333 = 576 and a ratio scale of
  // 576 / 720 = 0.8. GetRatioScale().x follows that scale below 1 and stays at 1 above it, as the
  // 1440 x 1920 row shows.
  const Case cases[] = {
      {1080, 1920, 0.6666667f, 720, 720, 1, 1},
      {1440, 1920, 0.6666667f, 960, 960, 1.3333334f, 1},
      {1080, 2400, 0.5333334f, 576, 576, 0.8f, 0.8f},
      {3000, 1000, 1.28f, 1214, 3840, 5.3333335f, 1},  // very wide: only `width` is capped
  };
  for (const Case& c : cases) {
    resolution.Initialize(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_NEAR(resolution.heightRatio, c.heightRatio, 1e-5);
    EXPECT_NEAR(resolution.width, c.width, 1e-3);
    EXPECT_NEAR(resolution.CurrentResolution.x, c.current, 1e-3);
    EXPECT_EQ(resolution.CurrentResolution.y, 1280);
    EXPECT_NEAR(resolution.ratioScale, c.ratioScale, 1e-5);
    EXPECT_NEAR(resolution.GetRatioScale().x, c.scaleX, 1e-5);
    EXPECT_NEAR(resolution.aspectRatio, float(c.h) / float(c.w), 1e-6);
    EXPECT_NEAR(resolution.widthRatio, 720.0f / float(c.w), 1e-6);
    EXPECT_EQ(resolution.DebugCurResolution, (Vector2{float(c.w), float(c.h)}));
    EXPECT_EQ(resolution.StarndardResolution, (Vector2{720, 1280}));
  }
}

TEST_F(ResolutionManagerTest, AScreenWithoutASizeMeasuresAsTheReference) {
  engine.SetScreenSize(0, 0);
  resolution.Initialize();
  EXPECT_EQ(resolution.heightRatio, 1);
  EXPECT_EQ(resolution.ratioScale, 1);
  EXPECT_EQ(resolution.CurrentResolution, (Vector2{720, 1280}));
  EXPECT_EQ(resolution.width, 720);
}

TEST_F(ResolutionManagerTest, ReadsTheEngineScreenWhenAskedWithoutASize) {
  // 1280 / 960 = 1.3333, and 540 * 1.3333 = 720.
  engine.SetScreenSize(540, 960);
  resolution.Initialize();
  EXPECT_NEAR(resolution.width, 720, 1e-3);
  EXPECT_EQ(ResolutionManager::CalcGreatestCommonDivisor(1080, 1920), 120);
  EXPECT_EQ(ResolutionManager::CalcGreatestCommonDivisor(7, 0), 7);
}

}  // namespace
}  // namespace qm
