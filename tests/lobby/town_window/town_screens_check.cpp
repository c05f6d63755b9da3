// Checks a shot of the town tab (the game's own, or a whole virtual display
// around its window): the game's frame is found as the box of what is not the
// display's black, then the dark goods and tab bars, the grass, the upper
// road, the unbuilt castle's terracotta and the artifact plot's green
// buildable mark are read where the 540x960 town draws them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/framebuffer.h"

namespace {

constexpr qm::Rgba8 kBar{0x1B, 0x22, 0x36, 255};
constexpr qm::Rgba8 kGrass{0x6E, 0x9E, 0x54, 255};
constexpr qm::Rgba8 kRoad{0xD8, 0xC0, 0x8A, 255};
constexpr qm::Rgba8 kCastle{0xC9, 0x7C, 0x5D, 255};
constexpr qm::Rgba8 kBuildable{0x5B, 0xD1, 0x6A, 255};

bool Near(qm::Rgba8 a, qm::Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qm_town_screens_check <screenshot.png>\n");
    return 2;
  }
  qm::Framebuffer shot;
  if (qm::ImageIoResult r = shot.LoadPng(argv[1]); !r) {
    std::fprintf(stderr, "cannot read the screenshot: %s\n", r.error.c_str());
    return 1;
  }
  int x0 = shot.width(), y0 = shot.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (!Near(shot.GetPixel(x, y), {0, 0, 0, 255}, 0)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 - x0 < 100 || y1 - y0 < 100) {
    std::fprintf(stderr, "%s: no game frame in the screenshot\n", argv[1]);
    return 1;
  }
  const float sx = float(x1 - x0 + 1) / 540, sy = float(y1 - y0 + 1) / 960;
  auto at = [&](int x, int y) { return shot.GetPixel(x0 + int(x * sx), y0 + int(y * sy)); };
  // Pixels of a colour in a box (rows from the top).
  auto count = [&](qm::Rgba8 colour, int left, int top, int right, int bottom, int tolerance) {
    int n = 0;
    for (int y = top; y < bottom; y += 2)
      for (int x = left; x < right; x += 2)
        if (Near(at(x, y), colour, tolerance)) ++n;
    return n;
  };
  const bool goodsBar = Near(at(270, 5), kBar, 20);
  const bool tabBar = Near(at(60, 950), kBar, 20);
  const bool grass = count(kGrass, 0, 100, 540, 830, 12) > 4000;
  const bool road = count(kRoad, 0, 330, 540, 390, 12) > 1500;
  const bool castle = count(kCastle, 180, 100, 360, 290, 20) > 800;
  const bool buildable = count(kBuildable, 100, 400, 180, 480, 20) > 200;
  if (goodsBar && tabBar && grass && road && castle && buildable) {
    std::printf("%s: the town tab is shown\n", argv[1]);
    return 0;
  }
  std::fprintf(stderr, "%s: goods bar %d, tab bar %d, grass %d, road %d, castle %d, buildable mark %d\n", argv[1],
               goodsBar, tabBar, grass, road, castle, buildable);
  return 1;
}
