// Checks a shot of the shop tab: the dark goods bar and tab bar, the raised
// shop tab, the orange title band at the top of the list and the price
// buttons of the offers below it, read where the 540x960 shop draws them.
#include "game_shot.h"

namespace {

constexpr qm::Rgba8 kBar{0x1B, 0x22, 0x36, 255};
constexpr qm::Rgba8 kTitle{0xF2, 0xA9, 0x3B, 255};
constexpr qm::Rgba8 kGreen{0x4C, 0xAF, 0x6A, 255};
constexpr qm::Rgba8 kBlue{0x3C, 0x8D, 0xDE, 255};
constexpr qm::Rgba8 kYellow{0xF5, 0xC5, 0x42, 255};

}  // namespace

int main(int argc, char** argv) {
  using namespace qm::shots;
  return RunCheck(argc, argv, "qm_shop_screens_check", [](const GameShot& shot, std::string& report) {
    // Price buttons: pixels of their faces anywhere in the list below the title.
    const int faces = shot.Count(kGreen, 10, 110, 530, 840, 16) + shot.Count(kBlue, 10, 110, 530, 840, 16) +
                      shot.Count(kYellow, 10, 110, 530, 840, 16);
    const bool goodsBar = Near(shot.At(270, 5), kBar, 20);
    const bool tabBar = Near(shot.At(270, 950), kBar, 20);
    const bool shopRaised = !Near(shot.At(96, 858), kBar, 20);
    const bool title = Near(shot.At(120, 92), kTitle, 40) || Near(shot.At(120, 88), kTitle, 40);
    const bool buttons = faces > 400;
    report = Says("goods bar", goodsBar) + ", " + Says("tab bar", tabBar) + ", " + Says("shop tab", shopRaised) +
             ", " + Says("title band", title) + ", price faces " + std::to_string(faces) + Says("", buttons);
    return goodsBar && tabBar && shopRaised && title && buttons;
  });
}
