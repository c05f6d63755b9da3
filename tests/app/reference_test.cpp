// The layer constants and their masks, and a layer the project lacks.
#include "app/reference.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace qm {
namespace {

class ReferenceTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(ReferenceTest, LayersMasksAndTheMissingLayer) {
  EXPECT_EQ(Reference::LAYER_UI(), 5);
  EXPECT_EQ(Reference::LAYER_IGNORERAYCAST(), 2);
  EXPECT_EQ(Reference::MASK_ENEMY(), 1 << Reference::LAYER_ENEMY());
  EXPECT_EQ(engine.layers().LayerToName(Reference::LAYER_WALLSIDE()), "Wall");
  EXPECT_EQ(Reference::MASK_WALL(), Reference::MASK_WALLSIDE() | Reference::MASK_WALLTOP() | Reference::MASK_WALLBOTTOM());
  EXPECT_EQ(Reference::NAME_MONSTER_AIR, "MonsterAir");
  EXPECT_EQ(Reference::MineColorHP, Color::FromRgba8(111, 236, 50, 255));
}

TEST(ReferenceMissingLayerTest, AMissingLayerIsMinusOneAndItsMaskBit31) {
  Engine engine;
  engine.layers().SetName(8, "Something else");  // the project's slot for "Mine" is taken
  EXPECT_EQ(Reference::LAYER_MINE(), -1);
  EXPECT_EQ(uint32_t(Reference::MASK_MINE()), 0x80000000u);
  EXPECT_EQ(Reference::LAYER_ENEMY(), 9);
}

}  // namespace
}  // namespace qm
