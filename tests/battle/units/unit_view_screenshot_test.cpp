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
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"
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

// The pixels a number adds to the frame, as a box of framebuffer pixels.
struct PixelBox {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
  bool Overlaps(const PixelBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

TEST_F(UnitViewScreenshotTest, NumbersLandingOnOneUnitInOneFrameSpreadApartNewestOnTop) {
  UnitCharacter* knight = Character("Card_71001", {0, -2});
  ASSERT_TRUE(knight);
  Run(0.3f);  // past the entry's card flip
  GameUnitView& view = *knight->View();
  // A melee round: three hits and a heal in the same frame, one of them a heavy hit.
  view.OnDamage(12, eDamageFlags::Normal);
  view.OnDamage(345, eDamageFlags::ArenaSpecial);
  view.OnHeal(8);
  view.OnDamage(67, eDamageFlags::Normal);
  ASSERT_EQ(view.EffectList.size(), 4u);
  std::vector<EffectAnimationDamage*> numbers;
  for (const Ref<EffectAnimationDamage>& n : view.EffectList) numbers.push_back(n.Get());
  for (size_t i = 1; i < numbers.size(); ++i)
    EXPECT_GT(numbers[i]->TextDamage()->sortingOrder(), numbers[i - 1]->TextDamage()->sortingOrder()) << "newest on top";

  for (float step : {0.05f, 0.15f, 0.3f}) {  // while they pop, rise and settle
    Run(step);
    for (EffectAnimationDamage* n : numbers) n->gameObject().SetActive(false);
    graphics_->Render(engine);
    const Framebuffer base = graphics_->framebuffer();
    std::vector<PixelBox> boxes;
    for (EffectAnimationDamage* n : numbers) {
      n->gameObject().SetActive(true);
      graphics_->Render(engine);
      n->gameObject().SetActive(false);
      const Framebuffer& fb = graphics_->framebuffer();
      PixelBox box;
      for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
          if (Distance(fb.GetPixel(x, y), base.GetPixel(x, y)) > 30)
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
      EXPECT_FALSE(box.empty()) << "every number shows";
      boxes.push_back(box);
    }
    for (EffectAnimationDamage* n : numbers) n->gameObject().SetActive(true);
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << "numbers " << i << " and " << j << " after " << step << " s";
    // The heavy hit reads larger than the plain ones.
    EXPECT_GT(boxes[1].y1 - boxes[1].y0, boxes[0].y1 - boxes[0].y0);
  }
  Shoot(::testing::TempDir() + "unit_numbers_spread.png");
  EXPECT_EQ(numbers[2]->TextDamage()->color().r, EffectAnimationDamage::kHealColor.r) << "the heal in green";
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

TEST_F(UnitViewScreenshotTest, AUnitWithoutACatalogueEntryMovesItsKindsDefaultFigureLoggedOnce) {
  Log::ResetOnce();
  std::vector<std::string> warnings;
  const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning && text.find("Monster_80001") != std::string_view::npos) warnings.emplace_back(text);
  });
  UnitMonster* first = Monster("Monster_80001", {-1, 2});
  UnitMonster* second = Monster("Monster_80001", {1, 2});
  Log::RemoveCallback(id);
  ASSERT_TRUE(first && second);
  const FigurePartSet* fallback = engine.FindService<SpriteCatalogue>()->FindFigureParts("Monster_Default");
  ASSERT_NE(fallback, nullptr);
  for (UnitMonster* grunt : {first, second}) EXPECT_EQ(grunt->View()->Sprite()->figureParts(), fallback);
  ASSERT_EQ(warnings.size(), 1u) << "logged once for the row";
  EXPECT_NE(warnings[0].find("Monster_Default"), std::string::npos) << warnings[0];
}

// The walk moves the figure's parts, not only the picture whole: with the
// picture held still, two frames of the move clip still differ.
TEST_F(UnitViewScreenshotTest, AFiguresPartsMoveBetweenTwoFramesOfItsWalk) {
  UnitCharacter* knight = Character("Card_71001", {0, -1});
  ASSERT_TRUE(knight);
  Run(0.3f);  // past the entry's card flip
  GameUnitView& view = *knight->View();
  SpriteRenderer& sprite = *view.Sprite();
  ASSERT_NE(sprite.figureParts(), nullptr) << "the figure is drawn by its parts";
  const Vector3 rest = sprite.transform().localPosition();
  auto frame = [&](float seconds) {
    view.SetAnimation("Move");
    view.StepAnimation(seconds);
    view.LateUpdate();
    view.PrepareToDraw();  // the frame's pose now, so holding the picture still below sticks
    sprite.transform().SetLocalPosition(rest);
    sprite.transform().SetLocalEulerAngles({0, 0, 0});
    graphics_->Render(engine);
    return graphics_->framebuffer();
  };
  const Framebuffer stride = frame(0.05f), swing = frame(0.25f);
  ASSERT_TRUE(swing.SavePng(::testing::TempDir() + "unit_walk_parts.png").ok);
  int figure = 0, moved = 0;
  for (int y = 0; y < stride.height(); ++y)
    for (int x = 0; x < stride.width(); ++x) {
      figure += Distance(stride.GetPixel(x, y), kGround) > 30;
      moved += Distance(stride.GetPixel(x, y), swing.GetPixel(x, y)) > 60;
    }
  EXPECT_GT(figure, 400) << "the knight shows";
  EXPECT_GT(moved, figure / 20) << "its arm and head moved between the frames";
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
  // The skin's own colour, taken from its picture's middle: the figure's chest.
  const Sprite& picture = *entry->Sprite();
  Rgba8 want = picture.texture->GetPixel(int(picture.rect.x + picture.rect.width * 0.5f),
                                         int(picture.rect.y + picture.rect.height * 0.5f));
  EXPECT_LT(Nearest({2, -0.4f}, {0.45f, 0.45f}, want), 20) << "the dressed knight wears the skin's colour";
  EXPECT_GT(Nearest({-2, -0.4f}, {0.45f, 0.45f}, want), 40) << "the plain one does not";
}

}  // namespace
}  // namespace qm::testing
