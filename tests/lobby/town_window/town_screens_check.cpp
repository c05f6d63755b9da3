// Checks a shot of the town tab: the dark goods and tab bars, the grass, the
// upper road, the unbuilt castle's terracotta and the artifact plot's green
// buildable mark, read where the 540x960 town draws them.
#include "game_shot.h"

namespace {

constexpr qm::Rgba8 kBar{0x1B, 0x22, 0x36, 255};
constexpr qm::Rgba8 kGrass{0x6E, 0x9E, 0x54, 255};
constexpr qm::Rgba8 kRoad{0xD8, 0xC0, 0x8A, 255};
constexpr qm::Rgba8 kCastle{0xC9, 0x7C, 0x5D, 255};
constexpr qm::Rgba8 kBuildable{0x5B, 0xD1, 0x6A, 255};

}  // namespace

int main(int argc, char** argv) {
  using namespace qm::shots;
  return RunCheck(argc, argv, "qm_town_screens_check", [](const GameShot& shot, std::string& report) {
    const bool goodsBar = Near(shot.At(270, 5), kBar, 20);
    const bool tabBar = Near(shot.At(60, 950), kBar, 20);
    const bool grass = shot.Count(kGrass, 0, 100, 540, 830, 12) > 4000;
    const bool road = shot.Count(kRoad, 0, 330, 540, 390, 12) > 1500;
    const bool castle = shot.Count(kCastle, 180, 100, 360, 290, 20) > 800;
    const bool buildable = shot.Count(kBuildable, 100, 400, 180, 480, 20) > 200;
    report = Says("goods bar", goodsBar) + ", " + Says("tab bar", tabBar) + ", " + Says("grass", grass) + ", " +
             Says("road", road) + ", " + Says("castle", castle) + ", " + Says("buildable mark", buildable);
    return goodsBar && tabBar && grass && road && castle && buildable;
  });
}
