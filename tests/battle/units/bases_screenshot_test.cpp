// A headless frame of the field's two bases, phone-sized: the player's
// castle at the bottom and the portal at the top after a drop to half its
// health, saved as a picture and checked at the castle, the portal and the
// ground between.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bases_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "engine/text/text_renderer.h"

namespace qm::testing {
namespace {

constexpr Color kGround = Color::FromRgba8(0x5E, 0x8C, 0x4E);

class BasesScreenshotTest : public BasesTest {
 protected:
  void SetUp() override {
    engine.SetScreenSize(540, 960);
    BasesTest::SetUp();
    GameObject& cameraObject = engine.world().CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<Camera>();
    camera->SetOrthographicSize(8);
    camera->SetBackgroundColor(kGround);
  }

  // The framebuffer pixel showing the world point.
  Rgba8 At(const Framebuffer& shot, Vector2 world) const {
    Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
    return shot.GetPixel(int(screen.x), shot.height() - 1 - int(screen.y));
  }
  static bool Near(Rgba8 a, Color b, int tolerance) {
    Rgba8 c = Rgba8::FromColor(b);
    return std::abs(a.r - c.r) <= tolerance && std::abs(a.g - c.g) <= tolerance && std::abs(a.b - c.b) <= tolerance;
  }

  Camera* camera = nullptr;
  RenderSystem& render = engine.AddService(std::make_unique<RenderSystem>());
  TextRenderer& text = engine.AddService(std::make_unique<TextRenderer>());
};

TEST_F(BasesScreenshotTest, TheCastleAndTheHalvedPortalShowOnTheGround) {
  MakeCastle(eTeamType::Mine, 1000, {0, -6.4f});
  record().summonProgress = 0.6f;
  PortalActor& portal = MakePortal(1000, {0, 5.6f});
  StandInBoss& knight = Attacker(std::make_unique<ActorData>("Character_70001", eTeamType::Mine));
  auto affect = Affect(knight, eStatType::Atk, 500);
  portal.gameObject().GetComponentInChildren<PortalActorDamageReceiver>()->OnAffect(shooter->transform(), *affect);
  ASSERT_EQ(portal.View->SpriteRenderer->sprite(), CatalogueSprite("Portal_Breaking"));

  Run(0.2f);  // the number has risen
  // In the temporary folder: a run from a source tree must not leave the shot
  // behind, and a run beside another (two checkouts, a repeat) has its own file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("qm_bases_screenshot_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(render.framebuffer().SavePng(file).ok);
  Framebuffer shot;
  ASSERT_TRUE(shot.LoadPng(file).ok);
  ASSERT_EQ(shot.width(), 540);
  ASSERT_EQ(shot.height(), 960);

  // Beside each symbol, in the body of its picture.
  EXPECT_TRUE(Near(At(shot, {-1.0f, -5.95f}), Color::FromHex("#3C8DDE"), 48)) << "the player's castle: its tower roof";
  EXPECT_TRUE(Near(At(shot, {-0.62f, 5.6f}), Color::FromHex("#E94F64"), 48)) << "the portal's last picture";
  EXPECT_TRUE(Near(At(shot, {1.1f, 5.6f}), Color::FromHex("#F5C542"), 48)) << "the summon gauge, filling clockwise from the top";
  EXPECT_TRUE(Near(At(shot, {-1.1f, 5.6f}), kGround, 2)) << "the part of the gauge still to fill";
  EXPECT_TRUE(Near(At(shot, {0, 0}), kGround, 2)) << "the ground between";
  EXPECT_TRUE(Near(At(shot, {-3.5f, 2}), kGround, 2));
}

}  // namespace
}  // namespace qm::testing
