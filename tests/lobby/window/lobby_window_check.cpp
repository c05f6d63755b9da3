// Checks a screenshot of the whole virtual display for the lobby's arena
// tab: the game's frame is found as the bounding box of what is not the
// display's black, and the tab bar, the raised arena tab, the goods bar and
// the battle button are read where the 540x960 lobby draws them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/framebuffer.h"

namespace {

constexpr qm::Rgba8 kBar{0x1B, 0x22, 0x36, 255};
constexpr qm::Rgba8 kButton{0xF2, 0xA9, 0x3B, 255};

bool Near(qm::Rgba8 a, qm::Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qm_lobby_window_check <screenshot.png>\n");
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
  const bool tabBar = Near(at(160, 950), kBar, 20);
  const bool arenaRaised = !Near(at(270, 858), kBar, 20);
  const bool goodsBar = Near(at(270, 5), kBar, 20);
  const bool battle = Near(at(110, 800), kButton, 40);
  std::printf("lobby found at %d,%d size %dx%d: tab bar %s, arena tab %s, goods bar %s, battle button %s\n", x0, y0,
              x1 - x0 + 1, y1 - y0 + 1, tabBar ? "ok" : "WRONG", arenaRaised ? "ok" : "WRONG", goodsBar ? "ok" : "WRONG",
              battle ? "ok" : "WRONG");
  return tabBar && arenaRaised && goodsBar && battle ? 0 : 1;
}
