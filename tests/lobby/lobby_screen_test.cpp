// The lobby's arena tab drawn headless: the tab bar along the bottom with
// the arena tab raised, the goods bar along the top, the battle button.
#include <gtest/gtest.h>

#include <array>

#include "engine/ui/rect_transform.h"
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

// The goods bar on the reference screen and on narrower phones (9:19.5 and
// 9:21): each "+" whole on the screen, clear of every icon, drawn with its
// plus, and answering a tap.
class GoodsBarTest : public LobbyScreenFixture, public ::testing::WithParamInterface<int> {};

struct ScreenBox {
  float x0, y0, x1, y1;  // pixels from the bottom left
  bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

ScreenBox BoxOf(Transform* t) {
  std::array<Vector3, 4> c = static_cast<RectTransform*>(t)->GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

TEST_P(GoodsBarTest, ThePlusButtonsAreWholeApartFromTheIconsAndAnswerATap) {
  const int width = 540, height = GetParam();
  engine.SetScreenSize(width, height);
  OpenLobby();
  Run(1.0);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "lobby_goods_bar_" + std::to_string(height));
  Transform& view = View()->transform();
  const char* goods[] = {"GoodsBar/Gold", "GoodsBar/Gem"};
  std::vector<ScreenBox> icons, pluses;
  for (const char* path : goods) {
    Transform* good = view.Find(path);
    ASSERT_NE(good, nullptr) << path;
    icons.push_back(BoxOf(good->Find("Icon")));
    pluses.push_back(BoxOf(good->Find("Add")));
  }
  icons.push_back(BoxOf(view.Find("GoodsBar/Level")));
  icons.push_back(BoxOf(view.Find("GoodsBar/Exp")));
  auto pixel = [&](float x, float y) { return frame.GetPixel(int(x), height - 1 - int(y)); };
  for (size_t i = 0; i < pluses.size(); ++i) {
    const ScreenBox& plus = pluses[i];
    SCOPED_TRACE(goods[i]);
    EXPECT_GE(plus.x0, 0);
    EXPECT_LE(plus.x1, float(width)) << "the plus is not cut at the right edge";
    for (const ScreenBox& icon : icons) EXPECT_FALSE(plus.Overlaps(icon)) << "clear of every icon";
    // Drawn as the player sees it: the cream plus on the button, and no
    // pixel of the icon colours over it.
    int cream = 0, iconColoured = 0;
    const Rgba8 gold = pixel((icons[0].x0 + icons[0].x1) / 2, (icons[0].y0 + icons[0].y1) / 2);
    const Rgba8 gem = pixel((icons[1].x0 + icons[1].x1) / 2, (icons[1].y0 + icons[1].y1) / 2);
    for (float y = plus.y0 + 1; y < plus.y1 - 1; ++y)
      for (float x = plus.x0 + 1; x < plus.x1 - 1; ++x) {
        const Rgba8 p = pixel(x, y);
        cream += uitest::Near(p, {0xFF, 0xF4, 0xD6, 255}, 30);
        iconColoured += uitest::Near(p, gold, 10) || uitest::Near(p, gem, 10);
      }
    EXPECT_GT(cream, 20) << "the plus sign shows";
    EXPECT_EQ(iconColoured, 0) << "no icon drawn over the button";
  }
  // Tapped through the event system, each opens the shop where its goods are.
  InputState& input = *engine.FindService<InputState>();
  const char* scrolls[] = {"OnShopGoldScroll", "OnShopGemScroll"};
  for (size_t i = 0; i < pluses.size(); ++i) {
    const float x = (pluses[i].x0 + pluses[i].x1) / 2, y = (pluses[i].y0 + pluses[i].y1) / 2;
    input.QueuePointer(PointerAction::Press, x, y);
    engine.Step();
    input.QueuePointer(PointerAction::Release, x, y);
    engine.Step();
    EXPECT_EQ(Count(scrolls[i]), 1) << scrolls[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GoodsBarTest, ::testing::Values(960, 1170, 1260));

}  // namespace
}  // namespace qm::lobbytest
