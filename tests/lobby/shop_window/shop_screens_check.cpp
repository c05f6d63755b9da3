// Checks a shot of the shop tab (the game's own, or a whole virtual display
// around its window): the game's frame is found as the box of what is not the
// display's black, then the dark goods bar and tab bar, the raised shop tab,
// the orange title band at the top of the list and the price buttons of the
// offers below it are read where the 540x960 shop draws them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/framebuffer.h"

namespace {

constexpr qm::Rgba8 kBar{0x1B, 0x22, 0x36, 255};
constexpr qm::Rgba8 kTitle{0xF2, 0xA9, 0x3B, 255};
constexpr qm::Rgba8 kGreen{0x4C, 0xAF, 0x6A, 255};
constexpr qm::Rgba8 kBlue{0x3C, 0x8D, 0xDE, 255};
constexpr qm::Rgba8 kYellow{0xF5, 0xC5, 0x42, 255};

bool Near(qm::Rgba8 a, qm::Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qm_shop_screens_check <screenshot.png>\n");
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
  // Price buttons: pixels of their faces anywhere in the list below the title.
  int faces = 0;
  for (int y = 110; y < 840; y += 2)
    for (int x = 10; x < 530; x += 2) {
      const qm::Rgba8 p = at(x, y);
      if (Near(p, kGreen, 16) || Near(p, kBlue, 16) || Near(p, kYellow, 16)) ++faces;
    }
  const bool goodsBar = Near(at(270, 5), kBar, 20);
  const bool tabBar = Near(at(270, 950), kBar, 20);
  const bool shopRaised = !Near(at(96, 858), kBar, 20);
  const bool title = Near(at(120, 92), kTitle, 40) || Near(at(120, 88), kTitle, 40);
  const bool buttons = faces > 400;
  std::printf("shop found at %d,%d size %dx%d: goods bar %s, tab bar %s, shop tab %s, title band %s, price faces %d %s\n",
              x0, y0, x1 - x0 + 1, y1 - y0 + 1, goodsBar ? "ok" : "WRONG", tabBar ? "ok" : "WRONG",
              shopRaised ? "ok" : "WRONG", title ? "ok" : "WRONG", faces, buttons ? "ok" : "WRONG");
  return goodsBar && tabBar && shopRaised && title && buttons ? 0 : 1;
}
