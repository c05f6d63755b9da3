// The pictures and colours of the game data's values: icons by enumeration,
// reward cells framed and tinted by their item rows, and the shipped UI
// atlas answering every name these lookups give.
#include "data/resource_sprites.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_catalogue.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

// Only the type and key are set, on a default-made reward. The constructor that takes a type and
// an amount would fill in a reward-box key for boxes and bundles; a reward made here without a key
// stays without one, so its look has to come from its type.
RewardData Reward(eRewardType type, std::string key = {}) {
  RewardData r;
  r.rewardType = type;
  r.key = std::move(key);
  return r;
}

// Colours are compared as 8-bit channel values written out as text, so a failure prints both
// triples. Alpha is not part of the text, and a change in it would go unnoticed here.
std::string Rgb(const Color& c) {
  Rgba8 p = Rgba8::FromColor(c);
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

// Each test starts with one Card, one Rune and one Skin row. Skin_1 has no grade_type, and no row
// exists for Card_404 or Rune_None; the tests below rely on both facts, so adding such data here
// changes what they check.
class ResourceSpritesTest : public TableTest {
 protected:
  ResourceSpritesTest() {
    Load(TableAsset()
             .Row("Card_1", "Card", R"("sprite_name": "Card_Art_1", "grade_type": "Unique")")
             .Row("Rune_UserHP", "Rune", R"("sprite_name": "Rune_Art", "grade_type": "Rare")")
             .Row("Skin_1", "Skin", R"("sprite_name": "Skin_Art")"));
  }
};

TEST_F(ResourceSpritesTest, EnumerationsNameTheirSprites) {
  EXPECT_EQ(ResourceSprites::SpriteName(eStatType::Atk), "UI_stat1");
  EXPECT_EQ(ResourceSprites::SpriteName(eStatType::BulletRange), "UI_stat6");
  EXPECT_EQ(ResourceSprites::SpriteName(eStatType::CurseRate), "UI_stat9");
  EXPECT_EQ(ResourceSprites::SpriteName(eStatType::ClonedUnitLv), "UI_stat25");
  // The last two values are cast from plain numbers: the lookup has to answer any number with an
  // empty name when it has no sprite for it, not just the named stats.
  for (eStatType none : {eStatType::Dps, eStatType::MoveSpeed, eStatType::Ghost, eStatType(0), eStatType(77)})
    EXPECT_EQ(ResourceSprites::SpriteName(none), "") << int(none);
  EXPECT_EQ(ResourceSprites::SpriteName(ePriceType::Cash), "UI_Icon_Gold");
  EXPECT_EQ(ResourceSprites::SpriteName(ePriceType::Gem), "UI_Icon_Gem");
  EXPECT_EQ(ResourceSprites::SpriteName(ePriceType::Ads), "UI_Icon_AD");
  EXPECT_EQ(ResourceSprites::SpriteName(ePriceType::Free), "UI_Icon_Gold");
  EXPECT_EQ(ResourceSprites::SpriteName(eLockContentsType::BattlePass), "Img_BtnIcon_Sword");
  EXPECT_EQ(ResourceSprites::SpriteName(eLockContentsType::CardTab), "Img_Button_Default");
  EXPECT_EQ(ResourceSprites::SpriteCardOutlineName(eGradeType::Legend), "Img_CardFrame_Legendary");
  EXPECT_EQ(ResourceSprites::SpriteRuneOutlineName(eGradeType::None), "Img_ItemFrame_Normal");

  struct Case {
    eRewardType type;
    std::string_view icon;
  };
  // This overload sees the type and no key, so Card and Buff get the same gold picture as Gold. A
  // card's own art needs the overload that takes the whole reward.
  for (Case c : {Case{eRewardType::Gold, "UI_Gift_Gold"}, Case{eRewardType::Card, "UI_Gift_Gold"},
                 Case{eRewardType::Buff, "UI_Gift_Gold"}, Case{eRewardType::UniqueCardBundle, "UI_Gift_CardBundle_Epic"},
                 Case{eRewardType::LegendRuneBundle, "Img_Icon_ItemBundle_Normal"},
                 Case{eRewardType::PlatinumBox, "UI_Gift_CardPack_5"}, Case{eRewardType::ShopRuneBoxC, "Img_FieldBox"},
                 Case{eRewardType::TrophyTradeBooster, "UI_Gift_Booster_Medal"}, Case{eRewardType::NoAds, "UI_Gift_ADblock"}})
    EXPECT_EQ(ResourceSprites::SpriteName(c.type), c.icon) << int(c.type);
}

// A keyed reward takes its art and grade from its row, and an unknown key gives an empty name
// instead of the type's picture. Currencies have no row and are answered by type.
TEST_F(ResourceSpritesTest, RewardCellsFollowTheirItemRows) {
  EXPECT_EQ(ResourceSprites::SpriteIconName(Reward(eRewardType::Card, "Card_1")), "Card_Art_1");
  EXPECT_EQ(ResourceSprites::SpriteIconName(Reward(eRewardType::Card, "Card_404")), "");
  EXPECT_EQ(ResourceSprites::SpriteIconName(Reward(eRewardType::Gold)), "UI_Gift_Gold");
  // An Artifact reward is looked up among the Rune rows: Rune_UserHP is Rare there, which selects
  // the Rare background.
  EXPECT_EQ(ResourceSprites::SpriteBGSmallName(Reward(eRewardType::Artifact, "Rune_UserHP")), "Img_CardBg_Rare");
  EXPECT_EQ(ResourceSprites::SpriteBGSmallName(Reward(eRewardType::Artifact, "Rune_None")), "");
  // Skin_1 has no grade in its row, and the frame falls back to Normal.
  EXPECT_EQ(ResourceSprites::SpriteOutlineSmallName(Reward(eRewardType::Skin, "Skin_1")), "Img_CardFrame_Normal");
  // No key is given, so the Legendary frame comes from the bundle's type.
  EXPECT_EQ(ResourceSprites::SpriteOutlineSmallName(Reward(eRewardType::LegendRuneBundle)), "Img_CardFrame_Legendary");
  EXPECT_EQ(ResourceSprites::SpriteBGSmallName(Reward(eRewardType::Gem)), "Img_Square");
  EXPECT_EQ(ResourceSprites::SpriteOutlineSmallName(Reward(eRewardType::Gem)), "Img_CardFrame_White");

  EXPECT_EQ(Rgb(ResourceSprites::GetRewardColor(Reward(eRewardType::Gold))), "112,243,255");
  // Card_1 is Unique, and that grade decides the tint. Without a row the colour is white.
  EXPECT_EQ(Rgb(ResourceSprites::GetRewardColor(Reward(eRewardType::Card, "Card_1"))), "230,125,255");
  EXPECT_EQ(Rgb(ResourceSprites::GetRewardColor(Reward(eRewardType::Card, "Card_404"))), "255,255,255");
  EXPECT_EQ(Rgb(ResourceSprites::GetGradeColor(eGradeType::Legend)), "255,80,100");
  EXPECT_EQ(Rgb(ResourceSprites::GetGradeColor(eGradeType::None)), "255,255,255");
  EXPECT_EQ(Rgb(ResourceSprites::GetColorBGSmall(Reward(eRewardType::Gold))), "252,253,94");
  EXPECT_EQ(Rgb(ResourceSprites::GetColorOutlineSmall(Reward(eRewardType::DiamondBox))), "68,170,238");
  EXPECT_EQ(Rgb(ResourceSprites::GetColorOutlineSmall(Reward(eRewardType::RareRuneBundle))), "128,128,128");
  EXPECT_EQ(Rgb(ResourceSprites::GetColorOutlineSmall(Reward(eRewardType::NoAds))), "0,0,0");
  EXPECT_EQ(Rgb(ResourceSprites::GetColorOutlineSmall(Reward(eRewardType::Card, "Card_1"))), "255,255,255");
}

// The shipped UI atlas holds every sprite name these lookups can give, and
// the lookups reach its sprites.
TEST(ResourceSpritesContentTest, TheShippedAtlasAnswersEveryLookup) {
  Engine engine;
  SpriteCatalogue& sprites = engine.AddService(std::make_unique<SpriteCatalogue>());
  SpriteCatalogueResult loaded = sprites.LoadDirectory(std::string(QM_TEST_CONTENT_DIR) + "/sprites");
  EXPECT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
  engine.world().CreateObject("Resources").AddComponent<ResourceManager>().Initialize();
  std::vector<std::string> missing;
  // Empty names are skipped because they mean "no sprite" and are a valid answer. Misses are
  // collected so that one failure can report them together; a name given by several values is
  // counted once for each of them.
  auto need = [&](std::string_view name) {
    if (!name.empty() && !ResourceManager::GetSprite(name)) missing.emplace_back(name);
  };
  // The numeric bounds are fixed by hand. A stat above 60 or a price type above 8 is not checked
  // until its bound is raised, while the reward and grade loops below follow their enumeration
  // tables.
  for (int v = 0; v <= 60; ++v) need(ResourceSprites::SpriteName(eStatType(v)));
  for (int v = 0; v <= 8; ++v) need(ResourceSprites::SpriteName(ePriceType(v)));
  for (const EnumEntry& e : EnumTraits<eRewardType>::kEntries) {
    need(ResourceSprites::SpriteName(eRewardType(e.value)));
    // The reward has no key, so these names depend on its type. Names chosen by a row's grade are
    // covered by the grade loop that follows.
    RewardData r;
    r.rewardType = eRewardType(e.value);
    need(ResourceSprites::SpriteBGSmallName(r));
    need(ResourceSprites::SpriteOutlineSmallName(r));
  }
  for (const EnumEntry& e : EnumTraits<eGradeType>::kEntries) {
    need(ResourceSprites::SpriteCardBGName(eGradeType(e.value)));
    need(ResourceSprites::SpriteCardOutlineName(eGradeType(e.value)));
    need(ResourceSprites::SpriteRuneOutlineName(eGradeType(e.value)));
  }
  need(ResourceSprites::SpriteName(eLockContentsType::Quest));
  need(ResourceSprites::SpriteName(eLockContentsType::BattlePass));
  need("Img_Artifact_Frame");
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << (missing.empty() ? "" : missing.front());
  EXPECT_NE(ResourceSprites::GetSpriteIcon(Reward(eRewardType::Gold)), nullptr);
  EXPECT_EQ(ResourceSprites::GetSpriteIcon(Reward(eRewardType::Card, "Card_404")), nullptr) << "no row, no sprite";
}

}  // namespace
}  // namespace qm::testing
