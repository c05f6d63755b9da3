// The lobby's arena tab drawn headless: the tab bar along the bottom with
// the arena tab raised, the goods bar along the top, the battle button.
#include <gtest/gtest.h>

#include "lobby/ui_lobby_arena.h"
#include "lobby_screen_fixture.h"

namespace qm::lobbytest {
namespace {

using LobbyScreenTest = LobbyScreenFixture;

TEST_F(LobbyScreenTest, TheArenaTabIsDrawnWithItsBars) {
  OpenLobby();
  ASSERT_NE(View(), nullptr);
  Run(1.5);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "lobby_arena_tab");
  // Pixel rows from the top: the dark tab bar along the bottom with the
  // raised, lighter arena tab in its middle; the goods bar along the top;
  // the orange battle button above the tab bar.
  EXPECT_TRUE(uitest::Near(frame.GetPixel(160, 950), {0x1B, 0x22, 0x36, 255}, 20)) << "tab bar";
  EXPECT_FALSE(uitest::Near(frame.GetPixel(270, 858), {0x1B, 0x22, 0x36, 255}, 20)) << "the arena tab is raised";
  EXPECT_TRUE(uitest::Near(frame.GetPixel(270, 5), {0x1B, 0x22, 0x36, 255}, 20)) << "goods bar";
  EXPECT_TRUE(uitest::Near(frame.GetPixel(110, 800), {0xF2, 0xA9, 0x3B, 255}, 40)) << "battle button";
}

}  // namespace
}  // namespace qm::lobbytest
