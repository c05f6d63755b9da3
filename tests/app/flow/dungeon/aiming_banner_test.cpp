// The dark banner an affordable aim shows in an arena battle, seen on the
// rendered frame: it stands across the middle of the screen, where its
// template's anchors put it, and nothing of it shows at the bottom left.
#include <gtest/gtest.h>

#include "battle/flow/aiming/base_shot_controller.h"
#include "battle/flow/aiming/dungeon_castle.h"
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"
#include "battle/flow/aiming/dungeon_shot_controller.h"
#include "battle_road_fixture.h"
#include "data/dungeon_data.h"
#include "engine/render/camera.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "engine/input/input_state.h"

namespace qm::testing {
namespace {

// Pixels of `b` that differ from `a` in a rectangle (rows from the top).
int Changed(const Framebuffer& a, const Framebuffer& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgba8 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      n += std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 30;
    }
  return n;
}

int Luma(Rgba8 c) { return (int(c.r) * 3 + int(c.g) * 6 + int(c.b)) / 10; }

TEST(AimingBannerTest, TheBannerStandsAcrossTheMiddleWhileAimingAndNothingOfItAtTheBottomLeft) {
  BattleRoad road(5);
  ASSERT_TRUE(road.BootToLobby());
  BattleSetup setup;
  setup.player = false;
  ASSERT_TRUE(road.EnterBattle(setup));
  road.StepFrames(60 * 3);  // the start banners come and go
  DungeonData* battle = Data::Dungeon();
  ASSERT_NE(battle, nullptr);
  battle->SetCastleMP(eTeamType::Mine, battle->GetCastleMPMax(eTeamType::Mine));
  auto* castle = road.engine.world().FindObjectOfType<DungeonCastleControl>();
  ASSERT_NE(castle, nullptr);
  ASSERT_GE(castle->ShotControllers.size(), 1u);
  DungeonShotController* slot = castle->ShotControllers[0].Get();
  ASSERT_NE(slot, nullptr);
  const Vector3 at = Camera::main()->WorldToScreenPoint(slot->transform().position());

  RenderSystem& render = road.engine.Service<RenderSystem>();
  road.Step();
  const Framebuffer before = render.framebuffer();
  InputState& input = road.engine.Service<InputState>();
  input.QueuePointer(PointerAction::Press, at.x, at.y);
  for (int i = 1; i <= 8; ++i) {
    input.QueuePointer(PointerAction::Drag, at.x, at.y - 10.0f * float(i));
    road.Step();
  }
  ASSERT_TRUE(slot->shotController && slot->shotController->launchEffect) << "an affordable aim shows the banner";
  const Framebuffer& aiming = render.framebuffer();
  if (const char* dir = std::getenv("QM_UI_SHOTS")) aiming.SavePng(std::string(dir) + "/aiming_banner.png");

  const int w = aiming.width(), h = aiming.height();
  EXPECT_LT(Changed(before, aiming, 0, h - 40, 270, h), 200) << "no banner at the bottom left";
  // Across the middle: the dark band darkens the field from edge to edge.
  int darker = 0, samples = 0;
  for (int x = 40; x < w - 40; x += 20, ++samples)
    darker += Luma(aiming.GetPixel(x, h / 2 + 5)) + 25 < Luma(before.GetPixel(x, h / 2 + 5));
  EXPECT_GT(darker, samples * 3 / 4) << "the band stands across the middle of the screen";
  input.QueuePointer(PointerAction::Release, at.x, at.y - 80);
  road.Step();
}

}  // namespace
}  // namespace qm::testing
