// A character and a monster drawn headless after a hit, as a player sees
// them: each bar's front fill in its team colour, the red number at the head
// point, the ground between; and, once the bars have faded, ground where
// they were. The frames are kept as PNGs beside the test build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/reference.h"
#include "app/resource_manager.h"
#include "battle/units/effect_animation_damage.h"
#include "battle/units/game_actor_hp.h"
#include "data/card_data.h"
#include "data/skin_data.h"
#include "data/table_collection.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/graphics.h"
#include "view_fixture.h"

namespace qm::testing {
namespace {

constexpr Rgba8 kGround{0x5E, 0x8C, 0x4A, 0xFF};

class UnitViewScreenshotTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    graphics_ = &InstallGraphics(engine).render;
    engine.world().CreateObject("Resources").AddComponent<ResourceManager>();
    GameObject& cam = engine.world().CreateObject("Camera");
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor(Color::FromRgba8(kGround.r, kGround.g, kGround.b));
  }
  Rgba8 PixelAt(Vector2 world) {
    Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    const Framebuffer& fb = graphics_->framebuffer();
    return fb.GetPixel(int(std::floor(s.x)), fb.height() - 1 - int(std::floor(s.y)));
  }
  static int Distance(Rgba8 a, Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  static Rgba8 Rgb(Color c) { return Rgba8{uint8_t(c.r * 255 + 0.5f), uint8_t(c.g * 255 + 0.5f), uint8_t(c.b * 255 + 0.5f), 255}; }
  // The closest colour to `want` in a box of half-size `half` world units.
  int Nearest(Vector2 centre, Vector2 half, Rgba8 want) {
    int best = 1 << 20;
    for (float y = centre.y - half.y; y <= centre.y + half.y; y += 0.02f)
      for (float x = centre.x - half.x; x <= centre.x + half.x; x += 0.02f) best = std::min(best, Distance(PixelAt({x, y}), want));
    return best;
  }
  void Shoot(const std::string& name) {
    graphics_->Render(engine);
    ASSERT_TRUE(graphics_->framebuffer().SavePng(name).ok) << name;
  }
  // The front fill's left part: inside the fill whatever the hit took.
  static Vector2 FrontFillPoint(GameUnitView& view) {
    GameActorHP* bar = view.HP();
    Vector3 left = bar->FillFront()->position();
    return {left.x + 0.15f, left.y};
  }

  RenderSystem* graphics_ = nullptr;
  Camera* camera = nullptr;
};

TEST_F(UnitViewScreenshotTest, BarsAndNumbersAfterAHitAndGroundOnceTheyFaded) {
  UnitCharacter* knight = Character("Card_71001", {-1.3f, -1.5f});
  UnitMonster* grunt = Monster("Monster_81001", {1.3f, 1.2f});
  ASSERT_TRUE(knight && grunt);
  ASSERT_EQ(engine.screenWidth(), 540);
  ASSERT_EQ(engine.screenHeight(), 960);
  // The catalogue pictures replace the templates' own.
  EXPECT_EQ(knight->View()->Sprite()->sprite()->name, "Unit_10001");
  EXPECT_EQ(grunt->View()->Sprite()->sprite()->name, "Monster_10001");
  Run(0.3f);  // past the entry's card flip

  for (GameUnit* unit : {static_cast<GameUnit*>(knight), static_cast<GameUnit*>(grunt)}) {
    unit->UnitModel()->SetHP(unit->UnitModel()->HPMAX() * 0.6f);
    unit->UnitView()->OnDamage(37, eDamageFlags::Normal);
  }
  Run(0.1f);
  const std::string dir = ::testing::TempDir();
  Shoot(dir + "unit_views_hit.png");

  EXPECT_LT(Distance(PixelAt(FrontFillPoint(*knight->View())), Rgb(Reference::MineColorHP)), 12);
  EXPECT_LT(Distance(PixelAt(FrontFillPoint(*grunt->View())), Rgb(Reference::EnemyColorHP)), 12);
  const Rgba8 red = Rgb(EffectAnimationDamage::kDamageColor);
  for (GameUnit* unit : {static_cast<GameUnit*>(knight), static_cast<GameUnit*>(grunt)}) {
    Vector3 at = unit->UnitView()->transform().position();
    Vector2 head = unit->UnitView()->HeadPoint();
    EXPECT_LT(Nearest({at.x + head.x, at.y + head.y + 0.15f}, {0.3f, 0.25f}, red), 24) << "the number over the head";
  }
  EXPECT_EQ(PixelAt({0, -0.3f}), kGround) << "ground between the two";

  Vector2 knightBar = FrontFillPoint(*knight->View()), gruntBar = FrontFillPoint(*grunt->View());
  Run(1.6f);
  Shoot(dir + "unit_views_faded.png");
  EXPECT_EQ(PixelAt(knightBar), kGround);
  EXPECT_EQ(PixelAt(gruntBar), kGround);
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

TEST_F(UnitViewScreenshotTest, AUnitWithoutACatalogueEntryKeepsItsTemplatesPicture) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});  // its row names no picture
  UnitMonster* grunt = Monster("Monster_80001", {0, 2});
  ASSERT_TRUE(knight && grunt);
  ASSERT_NE(knight->View()->Sprite()->sprite(), nullptr);
  EXPECT_EQ(knight->View()->Sprite()->sprite()->name, "Unit_Default");
  EXPECT_EQ(knight->View()->SpriteGreyScale()->sprite()->name, "Unit_Default");
  EXPECT_EQ(grunt->View()->Sprite()->sprite()->name, "Monster_Default");
}

// The shipped tables and catalogues: a card wearing a skin shows the skin's
// generated picture in battle.
class ShippedSkinScreenshotTest : public UnitViewScreenshotTest {
 protected:
  void LoadBattleTables() override {
    TableLoadResult result = Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    ASSERT_TRUE(result.ok) << result.message;
  }
};

TEST_F(ShippedSkinScreenshotTest, ACardWearingASkinShowsTheSkinsPictureInBattle) {
  CardData* card = game().GetCardData("Card_10001");
  ASSERT_NE(card, nullptr);
  const std::vector<SkinData*>& skins = card->GetSkinDataList();
  ASSERT_FALSE(skins.empty());
  const SkinData& skin = *skins.front();
  ASSERT_NE(skin.TableSkinData(), nullptr);
  const ResourceSkinData* entry = ResourceManager::Instance()->GetResourceSkin(skin.TableSkinData()->resource_key);
  ASSERT_NE(entry, nullptr) << "the skin has its catalogue entry";
  ASSERT_NE(entry->Sprite(), nullptr);
  UnitCharacter* plain = Character("Card_10001", {-2, -1});
  card->EquipSkin(skin);
  UnitCharacter* dressed = Character("Card_10001", {2, -1});
  ASSERT_TRUE(plain && dressed);
  EXPECT_EQ(dressed->View()->Sprite()->sprite(), entry->Sprite());
  EXPECT_NE(plain->View()->Sprite()->sprite(), entry->Sprite());
  Shoot(::testing::TempDir() + "shipped_skin.png");
  // The skin's own colour, taken from its picture's middle row.
  const Sprite& picture = *entry->Sprite();
  Rgba8 want = picture.texture->GetPixel(int(picture.rect.x + picture.rect.width * 0.25f),
                                         int(picture.rect.y + picture.rect.height * 0.5f));
  EXPECT_LT(Nearest({2, -0.4f}, {0.45f, 0.45f}, want), 20) << "the dressed knight wears the skin's colour";
  EXPECT_GT(Nearest({-2, -0.4f}, {0.45f, 0.45f}, want), 40) << "the plain one does not";
}

}  // namespace
}  // namespace qm::testing
