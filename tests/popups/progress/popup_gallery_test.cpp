// The collection popups drawn headless over their owner, checked by pixels
// where the live layout puts them: the monster's icon, a Rare card's grade
// badge, an unowned card's lock frame, the artifact popup's finish-now
// button, and the level-up, skin and buff popups drawn. Set QM_UI_SHOTS to
// a folder to keep the pictures. With QM_GALLERY_WINDOW=1 (on a display, as
// gallery_window.sh runs it) every picture is also shown in a real window and
// the display, shot from outside, must show the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "collection_fixture.h"
#include "data/building_artifact_data.h"
#include "data/building_skin_data.h"
#include "data/building_trophy_shop_data.h"
#include "engine/backend/platform_backend.h"
#include "engine/ui/rect_transform.h"
#include "foundation/game_clock.h"
#include "popups/progress/ui_skin_info_popup.h"
#include "window/game_shot.h"

namespace qm::collectiontest {
namespace {

class PopupGalleryTest : public CollectionFixture {
 protected:
  PopupGalleryTest() {
    if (!std::getenv("QM_GALLERY_WINDOW")) return;
    std::string error;
    window_ = MakeWindowBackend(540, 960, "Quillmarch", error);
    if (!window_) ADD_FAILURE() << "no window: " << error;
  }
  // The screen point at a share of a component's rectangle, in image pixels (rows from the top).
  static std::pair<int, int> At(const Component& c, float u, float v) {
    auto corners = dynamic_cast<const RectTransform&>(c.transform()).GetWorldCorners();
    const float x = corners[0].x + (corners[2].x - corners[0].x) * u;
    const float y = corners[0].y + (corners[2].y - corners[0].y) * v;
    return {int(x), 959 - int(y)};
  }
  Rgba8 Pixel(const Framebuffer& frame, const Component& c, float u = 0.5f, float v = 0.5f) {
    auto [x, y] = At(c, u, v);
    return frame.GetPixel(x, y);
  }
  const Framebuffer& Shot(const std::string& name) {
    Run(0.8);  // the opening animation has ended
    const Framebuffer& frame = Frame();
    SaveShot(frame, name);
    if (window_) ExpectShownInTheWindow(frame, name);
    return frame;
  }
  // The display around the window, shot from outside, holds the frame: the
  // same colour at points spread over it, within what scaling may blur.
  void ExpectShownInTheWindow(const Framebuffer& frame, const std::string& name) {
    window_->Present(frame);
    window_->PumpEvents(engine);
    window_->Present(frame);
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("qm_gallery_window_" + name + "_" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(std::system(("import -window root '" + png.string() + "'").c_str()), 0) << name;
    shots::GameShot shown;
    std::string error;
    ASSERT_TRUE(shown.Load(png.string(), error)) << name << ": " << error;
    int points = 0, differing = 0;
    for (int y = 30; y < 940; y += 40)
      for (int x = 30; x < 520; x += 40, ++points)
        if (!shots::Near(shown.At(x, y), frame.GetPixel(x, y), 24)) ++differing;
    EXPECT_LE(differing, points / 20) << name << ": " << shown.Where();
    std::filesystem::remove(png);
  }
  std::unique_ptr<PlatformBackend> window_;
  static std::string Str(Rgba8 c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }
};

TEST_F(PopupGalleryTest, EachPopupOverItsOwnerAtItsPixels) {
  OpenOwner();
  Send(EventName::OpenMonsterInfoPopup, CreateEventParam(std::string("Monster_10001")));
  auto* monster = Top<UIMonsterInfoPopupState>();
  ASSERT_NE(monster, nullptr);
  const Framebuffer& monsterShot = Shot("monster_info");
  // The icon is drawn: not the paper of the panel nor the dim around it.
  Rgba8 icon = Pixel(monsterShot, *monster->View()->ImageIcon.Get());
  Rgba8 paper = Pixel(monsterShot, *monster->View()->TextDesc.Get(), 0.02f, 0.5f);
  EXPECT_NE(Str(icon), Str(paper));
  monster->SelfRemove(true);
  Run(0.6);

  // A Rare card, owned: its badge in the grade's tint.
  CardData& rare = *Game().GetCardData("Card_10006");
  ASSERT_EQ(rare.GradeType(), eGradeType::Rare);
  rare.isExist = true;
  rare.cardCount = 1;
  Send(EventName::OpenCardInfoPopup, CreateEventParam(&rare));
  auto* card = Top<UICardInfoPopupState>();
  ASSERT_NE(card, nullptr);
  const Framebuffer& rareShot = Shot("card_info_rare");
  Rgba8 badge = Pixel(rareShot, *card->View()->ImageCardGrade.get(), 0.1f, 0.5f);
  EXPECT_TRUE(uitest::Near(badge, {255, 183, 58, 255}, 40)) << Str(badge);
  EXPECT_FALSE(uitest::Near(Pixel(rareShot, *card->View()->ImageCharacter.get(), 0.5f, 0.95f), {10, 14, 26, 255}, 20))
      << "an owned card is not under the lock";
  // The stat page, swiped to: its first row stands inside the pager.
  ASSERT_TRUE(card->View()->ScrollSnap);
  card->View()->ScrollSnap->GoToPanel(1, false);
  const Framebuffer& statShot = Shot("card_info_stats");
  UIAbility* first = card->View()->AbilityList.front().get();
  ASSERT_NE(first, nullptr);
  auto [x, y] = At(*first, 0.5f, 0.5f);
  auto [left, top] = At(*card->View()->ScrollRect.get(), 0.0f, 1.0f);
  auto [right, bottom] = At(*card->View()->ScrollRect.get(), 1.0f, 0.0f);
  EXPECT_TRUE(x > left && x < right && y > top && y < bottom) << x << "," << y;
  EXPECT_NE(Str(statShot.GetPixel(x, y)), Str(Pixel(statShot, *card->View()->ScrollRect.get(), 0.5f, 0.02f)));
  card->SelfRemove(true);
  Run(0.6);

  // Not owned: the portrait is darkened under the lock frame, the lock icon drawn.
  rare.isExist = false;
  Send(EventName::OpenCardInfoPopup, CreateEventParam(&rare));
  card = Top<UICardInfoPopupState>();
  ASSERT_NE(card, nullptr);
  const Framebuffer& lockedShot = Shot("card_info_unowned");
  GameObject* lockFrame = card->View()->GoLockFrame.get();
  ASSERT_NE(lockFrame, nullptr);
  Rgba8 dark = Pixel(lockedShot, lockFrame->transform(), 0.08f, 0.08f);
  EXPECT_LT(int(dark.r) + dark.g + dark.b, 200) << Str(dark);
  Transform* lock = FindRelative(lockFrame->transform(), "Lock");
  ASSERT_NE(lock, nullptr);
  Rgba8 lockPixel = Pixel(lockedShot, *lock);
  EXPECT_NE(Str(lockPixel), Str(dark));
  card->SelfRemove(true);
  Run(0.6);

  // The level-up at its end: the card and its bar drawn over the dim frame.
  rare.isExist = true;
  rare.level = rare.GetGradeLevel() + 1;
  Send(EventName::OpenCardLevelupPopup, CreateEventParam(&rare, PopupCallback()));
  auto* levelUp = Top<UICardLevelUpPopupState>();
  ASSERT_NE(levelUp, nullptr);
  Tap(levelUp->View()->Frame.get());
  const Framebuffer& levelShot = Shot("card_level_up");
  Rgba8 frame = levelShot.GetPixel(10, 10);
  Rgba8 bar = Pixel(levelShot, *levelUp->View()->CardProgress->ImageFill.get(), 0.5f, 0.5f);
  EXPECT_NE(Str(bar), Str(frame));
}

TEST_F(PopupGalleryTest, TheWorkshopPopupsOverTheirOwnerAtTheirPixels) {
  OpenOwner();
  Game().BuildingArtifactData()->isExist = true;
  Game().BuildingArtifactData()->level = 3;
  Game().BuildingSkinData()->isExist = true;
  Game().BuildingSkinData()->level = 3;
  Game().BuildingTrophyShopData()->isExist = true;
  Game().BuildingTrophyShopData()->level = 2;

  // An artifact mid-upgrade: the finish-now button in its purple face, its gem price written.
  ArtifactData& a = *Game().GetArtifactData("Rune_UserHP");
  a.isExist = true;
  a.level = 2;
  User().artifactUpgradeKey = a.Key;
  User().artifactUpgradeTime = UtilTime::Now();
  Send(EventName::OpenArtifactInfoPopup, CreateEventParam(&a));
  auto* artifact = Top<UIArtifactInfoPopupState>();
  ASSERT_NE(artifact, nullptr);
  const Framebuffer& artifactShot = Shot("artifact_info_upgrading");
  GameObject* finish = artifact->View()->GoDirectUpgradeButton.get();
  ASSERT_NE(finish, nullptr);
  ASSERT_TRUE(finish->activeInHierarchy());
  Rgba8 face = Pixel(artifactShot, finish->transform(), 0.06f, 0.5f);
  EXPECT_TRUE(face.r > 90 && face.b > face.g + 40) << "a purple face: " << Str(face);
  EXPECT_FALSE(TextOf(artifact->View()->TextDirectUpgradeCost).empty());
  Rgba8 gem = Pixel(artifactShot, *FindRelative(finish->transform(), "Price/Icon"));
  EXPECT_TRUE(gem.b > 150 && gem.b > gem.r + 40) << "the gem icon: " << Str(gem);
  artifact->SelfRemove(true);
  Run(0.6);

  // The artifact's level-up at its end, the skin and buff popups.
  Send(EventName::OpenArtifactLevelupPopup, CreateEventParam(&a));
  ASSERT_NE(Top<UIArtifactLevelUpPopupState>(), nullptr);
  Tap(Top<UIArtifactLevelUpPopupState>()->View()->Frame.get());
  const Framebuffer& levelShot = Shot("artifact_level_up");
  UIArtifact* card = Top<UIArtifactLevelUpPopupState>()->View()->Artifact.get();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(Str(Pixel(levelShot, *card->ImageIcon.get())), Str(levelShot.GetPixel(10, 10)));
  owner->Popup->SelfRemove(true);
  Run(0.6);

  SkinData& skin = *Game().GetSkinData("Skin_1000202");
  skin.isExist = true;
  skin.level = 2;
  skin.GetCardData()->isExist = true;
  Send(EventName::OpenSkinInfoPopup, CreateEventParam(&skin));
  ASSERT_NE(Top<UISkinInfoPopupState>(), nullptr);
  const Framebuffer& skinShot = Shot("skin_info");
  UISkinInfoPopupView& skinView = *Top<UISkinInfoPopupState>()->View();
  EXPECT_NE(Str(Pixel(skinShot, *skinView.ImageSkin.get())), Str(Pixel(skinShot, *skinView.TextAbilityDesc.get(), 0.02f, 0.5f)));
  owner->Popup->SelfRemove(true);
  Run(0.6);

  BuffData& buff = *Game().GetBuffData("Buff_101001");
  buff.isExist = false;
  Send(EventName::OpenBuffInfoPopup, CreateEventParam(&buff));
  ASSERT_NE(Top<UIBuffInfoPopupState>(), nullptr);
  const Framebuffer& buffShot = Shot("buff_info");
  UIBuffInfoPopupView& buffView = *Top<UIBuffInfoPopupState>()->View();
  Rgba8 buy = Pixel(buffShot, buffView.ImageBuyButton->gameObject().transform(), 0.06f, 0.5f);
  EXPECT_NE(Str(buy), Str(Pixel(buffShot, *buffView.TextAbilityDesc.get(), 0.02f, 0.5f))) << "the buy button is drawn";
}

}  // namespace
}  // namespace qm::collectiontest
