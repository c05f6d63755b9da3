// The widget gallery drawn headless: a card list (grade frames, a grey
// unowned card under its lock frame), prices, stat lines, the arena bar and
// a pass track (claimed, claimable with a dot, premium lock), written to PNG
// and read back, checked by pixels where the live layout puts them. Set
// QM_WIDGET_GALLERY_PNG to a path to keep the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/card_data.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_shine.h"
#include "ui/widgets/ui_ability.h"
#include "ui/widgets/ui_battle_list.h"
#include "ui/widgets/ui_battle_pass.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/ui_level_quest_frame.h"
#include "ui/widgets/ui_price.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

// Corners 0 and 2 are taken as the bottom left and the top right, which holds for an unrotated
// element. The cast is to a reference, so a component without a RectTransform throws std::bad_cast
// here instead of giving a wrong rect.
Rect ScreenRect(const Component& c) {
  auto corners = dynamic_cast<const RectTransform&>(c.transform()).GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// One place to look and the rule its colour must meet. The rules are ranges, not exact colours,
// and `what` opens the failure message.
struct Sample {
  std::string what;
  float x, y;  // screen pixels, bottom-left origin
  std::function<bool(Rgba8)> expect;
};

// Compares neighbouring channels, so red and blue may differ by up to twice the tolerance: at 30,
// (200, 170, 140) still counts as grey.
bool Grey(Rgba8 p, int tolerance) { return std::abs(p.r - p.g) <= tolerance && std::abs(p.g - p.b) <= tolerance; }

class WidgetGalleryTest : public WidgetTest {
 protected:
  // Paths start at the gallery's root, so Build has to set root before the first call. The
  // expectation puts the path that was not found into the test's output.
  template <class T>
  T& At(const std::string& path) {
    T* widget = FindRelativeComponent<T>(root->transform(), path);
    EXPECT_NE(widget, nullptr) << path;
    return *widget;
  }

  void Build() {
    root = engine.FindService<Resources>()->Instantiate("ui/WidgetGallery");
    ASSERT_NE(root, nullptr);
    GameData& game = Data::Game();
    const char* cards[] = {"Card_10001", "Card_10006", "Card_10024", "Card_10003"};
    // Cards 0 to 2 are owned and card 3 is not, which is the one Samples expects grey under its
    // lock. The keys must exist in the card table, since the result is dereferenced unchecked.
    for (int i = 0; i < 4; ++i) {
      CardData& card = *game.GetCardData(cards[i]);
      card.isExist = i < 3;
      card.cardCount = 1 + i;
      At<UICard>("Card" + std::to_string(i) + "/UICard").OnEnter(&card);
    }
    // The wallet is set before the prices: 500 gold covers the 250 asked below, while 10 gems fall
    // short of 80.
    Data::User().gold = 500;
    Data::User().gem = 10;
    At<UIPrice>("PriceGold/UIPrice").SetPrice(ePriceType::Gold, 250, "");
    At<UIPrice>("PriceGem/UIPrice").SetPrice(ePriceType::Gem, 80, "");
    At<UIPrice>("PriceCash/UIPrice").SetPrice(ePriceType::Cash, 4.99f, "InApp_Gallery");
    auto& atk = At<UIAbility>("StatAtk/UIAbility");
    atk.SetIcon("UI_stat1");
    atk.SetName("Attack");
    atk.SetValue(eStatType::Atk, 120, eStatExpressionType::None, 0);
    atk.SetIncreaceValue(12, eStatExpressionType::None);
    atk.SetShinyEffect(false);
    auto& range = At<UIAbility>("StatRange/UIAbility");
    range.SetIcon("UI_stat6");
    range.SetName("Attack range");
    range.SetValue(eStatType::AtkRange, 2, eStatExpressionType::Text, 0);
    Data::User().trophy = 50;
    Data::User().bestArena = 1;
    At<UIArenaProgress>("ArenaBar/UIArenaProgress").OnEnter(Data::User().arenaList.front().get());

    // A free tier of 1 leaves row 0 claimed and row 1 claimable, the check and the dot that
    // Samples looks for; rows 1 and 2 are also sampled for the premium lock.
    BattlePassData& pass = Data::BattlePass();
    pass.star = 40;
    pass.rewardFreeTier = 1;
    pass.rewardPrimiumTier = 0;
    At<UIBattlePassProgress>("PassBar/UIBattlePassProgress").OnRefresh(pass);
    for (int i = 0; i < 3; ++i) At<UIBattlePassRewardFrame>("Pass" + std::to_string(i) + "/UIBattlePassRewardFrame").OnEnter(&pass, i);
    At<UILevelQuestFrame>("LevelQuest/UILevelQuestFrame").OnEnter(0);

    // Sweeping shines would make pixels depend on the frame.
    std::vector<UiShine*> shines;
    root->GetComponentsInChildren<UiShine>(shines, true);
    for (UiShine* shine : shines) shine->SetOn(false);
    // Has to come after all the setters: the test saves the framebuffer as soon as Build returns,
    // and Samples takes its positions from the layout these frames leave behind.
    engine.StepFrames(3);
  }

  // Positions come from the live layout rather than from fixed numbers, so Build must have run
  // first. They are in screen pixels with y running up; Check turns them into picture rows.
  std::vector<Sample> Samples() {
    std::vector<Sample> out;
    // Card backgrounds by grade, in the margin beside the portrait.
    auto margin = [&](int i) {
      // A card 200 wide and 300 high at (10, 20) is sampled at (29, 185): 19 pixels in from its
      // left edge and 165 up from its bottom.
      Rect r = ScreenRect(At<UICard>("Card" + std::to_string(i) + "/UICard"));
      return Vector2{r.x + r.width * 0.095f, r.y + r.height * 0.55f};
    };
    Vector2 p = margin(0);
    // The floor of 140 keeps this apart from the unowned card, which is grey too but must stay
    // below 110.
    out.push_back({"normal card is grey-white", p.x, p.y, [](Rgba8 c) { return Grey(c, 30) && c.r > 140; }});
    p = margin(1);
    out.push_back({"rare card is orange", p.x, p.y, [](Rgba8 c) { return c.r > 200 && c.r > c.g + 40 && c.g > c.b + 30; }});
    p = margin(2);
    // The blue test keeps orange out: (230, 120, 40) passes as rare, but here 40 + 20 is not above
    // 120.
    out.push_back({"legend card is red", p.x, p.y, [](Rgba8 c) { return c.r > 200 && c.g < 140 && c.b + 20 > c.g; }});
    p = margin(3);
    out.push_back({"unowned card is dark and grey under its lock", p.x, p.y, [](Rgba8 c) { return Grey(c, 24) && c.r < 110; }});
    Rect lock = ScreenRect(*FindRelative(At<UICard>("Card3/UICard").transform(), "LockFrame/Lock"));
    // Blue above red alone would also accept the plain background (30, 42, 68) used at the end of
    // the test; the floor of 50 on red rules it out.
    out.push_back({"lock icon", lock.x + lock.width * 0.2f, lock.center().y, [](Rgba8 c) { return c.b > c.r && c.r > 50; }});

    // The pass track.
    auto row = [&](int i) -> UIBattlePassRewardFrame& { return At<UIBattlePassRewardFrame>("Pass" + std::to_string(i) + "/UIBattlePassRewardFrame"); };
    Rect check = ScreenRect(*FindRelative(row(0).transform(), "Free/UIRewardSmallCard/Rewarded/Check"));
    out.push_back({"claimed free reward shows its check", check.x + check.width * 0.2f, check.center().y,
                   [](Rgba8 c) { return c.g > c.r + 30 && c.g > c.b + 20; }});
    Rect dot = ScreenRect(*FindRelative(row(1).transform(), "Free/Notice/Dot"));
    out.push_back({"claimable free reward has its dot", dot.center().x, dot.center().y,
                   [](Rgba8 c) { return c.r > 200 && c.g < 130 && c.b < 110; }});
    Rect premium = ScreenRect(*FindRelative(row(1).transform(), "Premium/Lock/Icon"));
    out.push_back({"premium track is locked", premium.x + premium.width * 0.2f, premium.center().y,
                   [](Rgba8 c) { return c.b > c.r && c.r > 50; }});
    Rect lockIcon = ScreenRect(*FindRelative(row(2).transform(), "Premium/Lock/Icon"));
    out.push_back({"premium lock icon", lockIcon.x + lockIcon.width * 0.2f, lockIcon.center().y,
                   [](Rgba8 c) { return c.b > c.r && c.r > 50; }});
    return out;
  }

  // Returns one description for each sample that fails, so an empty list means a pass and the
  // list's length can be compared with the number of samples.
  static std::vector<std::string> Check(const Framebuffer& shot, const std::vector<Sample>& samples) {
    std::vector<std::string> failed;
    for (const Sample& s : samples) {
      // Picture rows run down from the top while samples run up from the bottom: in a picture 960
      // high, y = 185 is read from row 774 and y = 0 from row 959.
      Rgba8 c = shot.GetPixel(int(s.x), shot.height() - 1 - int(s.y));
      if (!s.expect(c))
        failed.push_back(s.what + " at (" + std::to_string(int(s.x)) + ", " + std::to_string(int(s.y)) + "): " +
                         std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    return failed;
  }

  // Null until Build has instantiated the gallery; At searches below it.
  GameObject* root = nullptr;
};

TEST_F(WidgetGalleryTest, RendersHeadlessWithCardsAndThePassTrackAtTheirPixels) {
  Build();
  const Framebuffer& frame = engine.FindService<RenderSystem>()->framebuffer();
  // The process id in the name keeps test processes running at the same time from writing over
  // each other's picture.
  fs::path png = fs::temp_directory_path() / ("qm_widget_gallery_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(frame.SavePng(png.string()));
  // The copy is taken before the temporary file is removed and before any pixel is checked, so a
  // failing picture is kept as well. An earlier copy at that path is replaced.
  if (const char* keep = std::getenv("QM_WIDGET_GALLERY_PNG")) fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
  Framebuffer shot;
  ASSERT_TRUE(shot.LoadPng(png.string()));
  fs::remove(png);
  // The size is settled before any pixel is read: sample positions are pixels of a 540 by 960
  // screen, and the blank frame below is made to the same size.
  ASSERT_EQ(shot.width(), 540);
  ASSERT_EQ(shot.height(), 960);
  const std::vector<Sample> samples = Samples();
  std::vector<std::string> failed = Check(shot, samples);
  EXPECT_TRUE(failed.empty()) << ::testing::PrintToString(failed);

  // The checks see the widgets, not the background: a frame of background alone fails each.
  Framebuffer blank(540, 960);
  blank.Clear(Rgba8{0x1E, 0x2A, 0x44, 255});
  EXPECT_EQ(Check(blank, samples).size(), samples.size());
}

}  // namespace
}  // namespace qm::testing
