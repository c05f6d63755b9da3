// A battle as the lobby enters it, in-process on the stepped clock with the
// game's own scene and drawing: the display's timer and mana gauge follow
// the running battle (values and pixels), the camera zooms in at the start,
// a shake leaves it where it stood, the end phase shakes and zooms out, the
// won battle's clear popup stands on screen, and aiming on the zoomed field
// draws the line and the marker at the destination's screen point.
#include <cmath>
#include <cstdlib>

#include "app/camera_manager.h"
#include "app/flow/dungeon_state_ready.h"
#include "battle/flow/aiming/dungeon_castle.h"
#include "battle/flow/aiming/dungeon_shot_controller.h"
#include "battle/flow/ui/ui_dungeon_view.h"
#include "battle/flow/ui/ui_game_clear_popup.h"
#include "data/dungeon_data.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "engine/text/graphics.h"
#include "engine/ui/rect_transform.h"
#include "app/event_state_manager.h"
#include "tests/app/flow/startup_fixture.h"

namespace qm {
namespace {

using testing::StartupTest;

constexpr Vector3 kCameraRest{0, 0, -10};

bool Near(Rgba8 got, Rgba8 want, int tolerance = 14) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

class BattleHudTest : public StartupTest {
 protected:
  void SetUp() override {
    InstallGraphics(engine);
    run.hub->autoAnswerSeconds = 0;
    run.Boot("LobbyScene");
    ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
    // As the lobby's battle button does.
    Data::Game().OnEnter_Arena();
    GameStateManager::Instance().SetNextStateImmediately<DungeonState_Ready>();
    ASSERT_TRUE(run.StepUntilState("DungeonState_Running"));
    view = engine.world().FindObjectOfType<UIDungeonArenaView>();
    ASSERT_NE(view, nullptr);
    camera = CameraManager::Instance();
    ASSERT_NE(camera, nullptr) << "the battle scene carries its camera manager";
  }
  const Framebuffer& Frame() {
    run.Step();
    return engine.Service<RenderSystem>().framebuffer();
  }
  void Save(const Framebuffer& frame, const std::string& name) {
    if (const char* dir = std::getenv("QM_UI_SHOTS")) frame.SavePng(std::string(dir) + "/" + name + ".png");
  }
  // The pixel (rows from the top) at a point of a display part, given as
  // fractions of its rectangle from its bottom-left corner.
  static Rgba8 PixelIn(const Framebuffer& frame, const Ref<Image>& part, float fx, float fy) {
    auto c = dynamic_cast<RectTransform&>(part->transform()).GetWorldCorners();
    float x = c[0].x + (c[2].x - c[0].x) * fx, y = c[0].y + (c[2].y - c[0].y) * fy;
    return frame.GetPixel(int(std::lround(x)), frame.height() - 1 - int(std::lround(y)));
  }
  static bool Differ(const Framebuffer& a, const Framebuffer& b, const Transform& part) {
    auto c = dynamic_cast<const RectTransform&>(part).GetWorldCorners();
    for (int y = int(c[0].y); y < int(c[2].y); ++y)
      for (int x = int(c[0].x); x < int(c[2].x); ++x) {
        Rgba8 p = a.GetPixel(x, a.height() - 1 - y), q = b.GetPixel(x, b.height() - 1 - y);
        if (p.r != q.r || p.g != q.g || p.b != q.b) return true;
      }
    return false;
  }
  UIDungeonArenaView* view = nullptr;
  CameraManager* camera = nullptr;
};

TEST_F(BattleHudTest, TheDisplayAndTheCameraFollowTheRunningBattle) {
  UIDungeonHud& hud = view->Hud;
  Camera* main = camera->MainCamera;
  ASSERT_NE(main, nullptr);
  const Framebuffer first = Frame();
  Save(first, "battle_running_start");
  const std::string startTimer = hud.TextTimer->text();
  const float startMana = Data::Dungeon()->GetCastleMP(eTeamType::Mine);

  // The rules zoom 12 -> 11 over 3 s after 0.5 s; the camera stays in place.
  float smallest = 12;
  for (int frame = 0; frame < 5 * 60; ++frame) {
    run.Step();
    smallest = std::min(smallest, main->orthographicSize());
    ASSERT_EQ(main->transform().position().z, kCameraRest.z);
  }
  EXPECT_FLOAT_EQ(main->orthographicSize(), 11);
  EXPECT_FLOAT_EQ(smallest, 11);

  DungeonData& dungeon = *Data::Dungeon();
  EXPECT_NE(hud.TextTimer->text(), startTimer) << "the timer counts down";
  EXPECT_EQ(hud.TextTimer->text(), "02:57") << "the play timer starts with the stage, two seconds in";
  EXPECT_GT(dungeon.GetCastleMP(eTeamType::Mine), startMana) << "mana refills";
  EXPECT_NEAR(hud.ImageGaugeMPGoast->fillAmount(), dungeon.GetCastleMPProgress(eTeamType::Mine), 0.005f)
      << "refreshed this frame, before the frame's refill";
  const float mana = dungeon.GetCastleMP(eTeamType::Mine), max = dungeon.GetCastleMPMax(eTeamType::Mine);
  EXPECT_EQ(hud.TextMP->text(), std::to_string(int(std::floor(mana))) + " / " + std::to_string(int(max)));

  const Framebuffer& later = Frame();
  Save(later, "battle_running_hud");
  EXPECT_TRUE(Differ(first, later, hud.TextTimer->transform())) << "the timer's digits changed on screen";
  // The gauge: whole units in deep blue up to their edge, the empty gauge's
  // dark well beyond the exact level; the castle bar full of green.
  const float fill = hud.ImageGaugeMPGoast->fillAmount(), whole = hud.ImageGaugeMPReal->fillAmount();
  ASSERT_GT(whole, 0.1f);
  ASSERT_LT(fill, 0.9f);
  EXPECT_TRUE(Near(PixelIn(later, hud.ImageGaugeMPGoast, whole - 0.03f, 0.5f), Rgba8{0x2F, 0x6B, 0xFF, 255}))
      << "whole units up to their edge";
  Rgba8 empty = PixelIn(later, hud.ImageGaugeMPGoast, fill + 0.04f, 0.5f);
  EXPECT_LT(empty.b, 0x60) << "no fill beyond the exact level";
  EXPECT_TRUE(Near(PixelIn(later, hud.CastleSliderHP->FrontFill, 0.9f, 0.5f), Rgba8{0x4C, 0xC3, 0x6A, 255}))
      << "the castle bar is full of green";

  // A castle's hit shakes for 0.5 s; the camera ends where it stood.
  camera->OnShake(1, 0.5f);
  run.StepFrames(10);
  EXPECT_NE(main->transform().position(), kCameraRest);
  run.StepFrames(25);
  EXPECT_EQ(main->transform().position(), kCameraRest);
  EXPECT_FLOAT_EQ(main->orthographicSize(), 11);
}

TEST_F(BattleHudTest, TheEndPhaseShakesAndZoomsOutAndTheClearPopupStands) {
  Camera* main = camera->MainCamera;
  ASSERT_NE(main, nullptr);
  run.StepSeconds(3);
  // The portal falls: the end phase at time scale 0.3 shakes for 3.3 s of game time.
  EventStateManager::Send(EventName::OnClearStageDeal);
  UIState_Base* scene = UIStateManager::Instance().GetCurState();
  ASSERT_NE(scene, nullptr);
  float farthest = 0;
  bool zoomedOut = false;
  ASSERT_TRUE(run.StepUntil(
      [&] {
        Vector3 d = main->transform().position() - kCameraRest;
        farthest = std::max({farthest, std::abs(d.x), std::abs(d.y)});
        EXPECT_EQ(d.z, 0);
        zoomedOut = zoomedOut || main->orthographicSize() > 11.5f;
        return dynamic_cast<UIGameClearPopupState*>(scene->Popup) != nullptr;
      },
      600));
  EXPECT_GT(farthest, 0.02f) << "the end phase shook the camera";
  EXPECT_LE(farthest, 0.2f + 1e-4f);
  EXPECT_TRUE(zoomedOut) << "the end zooms out";
  const Vector3 frozenAt = main->transform().position();
  run.StepSeconds(10);  // the reveal runs to its end on real time
  EXPECT_EQ(main->transform().position(), frozenAt) << "the shake runs on game time: it stands still under the popup";
  const Framebuffer& frame = Frame();
  Save(frame, "battle_clear_in_scene");
  EXPECT_TRUE(Near(frame.GetPixel(270, 480 + 120), Rgba8{0xF3, 0xE6, 0xC8, 255}, 30)) << "the paper panel";
  EXPECT_TRUE(Near(frame.GetPixel(200, 480 + 215), Rgba8{0xF0, 0xB4, 0x29, 255}, 30)) << "the reveal ended on the open-box button";
}

TEST_F(BattleHudTest, AimingOnTheZoomedFieldDrawsTheLineAndTheMarkerAtTheDestination) {
  run.StepSeconds(6);  // zoomed in, the stage started
  Camera* main = camera->MainCamera;
  ASSERT_NE(main, nullptr);
  ASSERT_FLOAT_EQ(main->orthographicSize(), 11);
  auto* castle = engine.world().FindObjectOfType<DungeonCastleControl>();
  ASSERT_NE(castle, nullptr);
  ASSERT_FALSE(castle->ShotControllers.empty());
  DungeonShotController& left = *castle->ShotControllers[0].Get();
  ASSERT_TRUE(left.shotController);
  // Short of mana: the line is drawn without the aiming banner over it.
  Data::Dungeon()->SetCastleMP(eTeamType::Mine, 0);
  Vector3 slot = left.transform().position();
  Vector3 press = main->WorldToScreenPoint(slot), pull = main->WorldToScreenPoint(slot - Vector3{0.3f, 1.2f, 0});
  InputState& input = engine.Service<InputState>();
  input.QueuePointer(PointerAction::Press, press.x, press.y);
  run.Step();
  for (int i = 1; i <= 4; ++i) {
    Vector3 at = press + (pull - press) * (float(i) / 4);
    input.QueuePointer(PointerAction::Drag, at.x, at.y);
    run.Step();
  }
  const Framebuffer& frame = Frame();
  Save(frame, "battle_aiming");
  // The joystick's base stands where the finger went down.
  Vector3 base = view->Hud.GoJoyStickBG->position();
  EXPECT_NEAR(base.x, press.x, 1.5f);
  EXPECT_NEAR(base.y, press.y, 1.5f);
  Vector2 dest = left.shotController->worldDestPosition;
  ASSERT_GT(dest.y, slot.y + 1) << "the destination lies ahead of the slot";
  auto pixel = [&](Vector2 world) {
    Vector3 p = main->WorldToScreenPoint({world.x, world.y, 0});
    return frame.GetPixel(int(std::lround(p.x)), frame.height() - 1 - int(std::lround(p.y)));
  };
  const Rgba8 field = pixel({dest.x + 3.5f, dest.y});
  auto isField = [&](Rgba8 c) { return std::abs(c.r - field.r) < 8 && std::abs(c.g - field.g) < 8 && std::abs(c.b - field.b) < 8; };
  // The slot's card may be a unit (pale marker, white dashes) or a skill
  // (its area, orange dashes): either covers the destination's screen point
  // and lights dashes between the slot and it.
  int marked = 0;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      Rgba8 c = pixel(dest + Vector2{0.08f * float(dx), 0.08f * float(dy)});
      if (!isField(c)) ++marked;
    }
  EXPECT_GE(marked, 20) << "of 25 points round the destination";
  Vector2 from{slot.x, slot.y};
  int lit = 0;
  for (int i = 1; i < 20; ++i) {
    Rgba8 c = pixel(from + (dest - from) * (0.3f + 0.03f * float(i)));
    if (!isField(c) && std::max({c.r, c.g, c.b}) > 200) ++lit;
  }
  EXPECT_GT(lit, 4) << "dashes of the aim line";
  input.QueuePointer(PointerAction::Release, pull.x, pull.y);
  run.Step();
}

}  // namespace
}  // namespace qm
