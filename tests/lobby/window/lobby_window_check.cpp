// Checks a shot of the whole virtual display for the lobby's arena tab: the
// tab bar, the raised arena tab, the goods bar and the battle button, read
// where the 540x960 lobby draws them.
#include "game_shot.h"

namespace {

constexpr qm::Rgba8 kBar{0x1B, 0x22, 0x36, 255};
constexpr qm::Rgba8 kButton{0xF2, 0xA9, 0x3B, 255};

}  // namespace

int main(int argc, char** argv) {
  using namespace qm::shots;
  return RunCheck(argc, argv, "qm_lobby_window_check", [](const GameShot& shot, std::string& report) {
    const bool tabBar = Near(shot.At(160, 950), kBar, 20);
    const bool arenaRaised = !Near(shot.At(270, 858), kBar, 20);
    const bool goodsBar = Near(shot.At(270, 5), kBar, 20);
    const bool battle = Near(shot.At(110, 800), kButton, 40);
    report = Says("tab bar", tabBar) + ", " + Says("arena tab", arenaRaised) + ", " + Says("goods bar", goodsBar) +
             ", " + Says("battle button", battle);
    return tabBar && arenaRaised && goodsBar && battle;
  });
}
