// Unit icons: a deck card's grade sprites, level and trophy counter; a
// monster entered by record, by key or with another kind of record; the
// monster info request; icons filled while hidden, before they first wake.
#include <gtest/gtest.h>

#include <memory>

#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "battle/units/monster_data.h"
#include "data/card_data.h"
#include "data/table_monster.h"
#include "engine/assets/resources.h"
#include "engine/ui/rect_transform.h"
#include "ui/widgets/ui_unit_small_icon.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

using UnitSmallIconTest = WidgetTest;

TEST_F(UnitSmallIconTest, CharacterIconShowsGradeLevelAndTrophies) {
  CardData& card = *Data::Game().GetCardData("Card_10006");
  // Level and trophies are set before the icon is entered, as entry is what fills the labels.
  card.level = 4;
  card.trophy = 25;
  auto& icon = MakeWidget<UICharacterSmallIcon>("ui/widgets/UICharacterSmallIcon");
  icon.OnEnter(&card);
  // The path "." is the widget's own object, which carries the grade background; the outline and
  // the picture are children.
  EXPECT_EQ(SpriteOf(icon, "."), ResourceSprites::SpriteCardBGName(card.GradeType()));
  EXPECT_EQ(SpriteOf(icon, "Outline"), ResourceSprites::SpriteCardOutlineName(card.GradeType()));
  EXPECT_EQ(SpriteOf(icon, "Icon"), card.SpriteName());
  EXPECT_TRUE(Shown(icon, "Level"));
  EXPECT_EQ(TextOf(icon, "Level/Text"), "Lv.4");
  EXPECT_EQ(TextOf(icon, "Trophy/UIIconAndText/Text"), "25");
  // The factor is 0 for a card with bonus trophies and 1 for the others, so the check holds
  // whichever the profile's card is.
  EXPECT_FLOAT_EQ(icon.EffectCardTrophyIcon->factor(), card.IsBonusTrophy() ? 0 : 1);

  // The second argument is a change and not a target: 25 with -5 ends at 20. One second of
  // stepping is enough for the count to finish.
  icon.DramaticTropyValue(25, -5, "N0", TaskSegment::Unscaled);
  engine.StepSeconds(1);
  EXPECT_EQ(TextOf(icon, "Trophy/UIIconAndText/Text"), "20");
}

TEST_F(UnitSmallIconTest, HiddenTrophiesStayHiddenAndLeaveTheirEffects) {
  CardData& card = *Data::Game().GetCardData("Card_10001");
  auto& icon = MakeWidget<UICharacterSmallIcon>("ui/widgets/UICharacterSmallIcon");
  icon.SetTrophyActive(false);
  // 0.5 is a marker. Entry would write 0 or 1 here, so finding 0.5 afterwards shows that it left
  // the effect alone while the trophies are hidden.
  icon.EffectCardTrophyIcon->SetFactor(0.5f);
  icon.OnEnter(&card);
  EXPECT_FALSE(Shown(icon, "Trophy/UIIconAndText"));
  EXPECT_FLOAT_EQ(icon.EffectCardTrophyIcon->factor(), 0.5f);
}

// The result popups place their deck icons hidden and fill them before they
// first show, so before they wake.
TEST_F(UnitSmallIconTest, IconsPlacedHiddenAreFilledBeforeTheyFirstShow) {
  GameObject& hidden = engine.world().CreateObject("Hidden", &canvas->transform(), std::make_unique<RectTransform>());
  // Must be switched off before the icons are created under it, otherwise they would wake at once
  // and the test would miss its case.
  hidden.SetActive(false);
  // Used in place of the fixture's Make, which places widgets directly under the canvas and not
  // under the hidden object.
  auto make = [&](const std::string& path) {
    return engine.FindService<Resources>()->Instantiate(path, &hidden.transform());
  };
  CardData& card = *Data::Game().GetCardData("Card_10006");
  card.level = 4;
  card.trophy = 25;
  auto* icon = make("ui/widgets/UICharacterSmallIcon")->GetComponent<UICharacterSmallIcon>();
  ASSERT_NE(icon, nullptr);
  icon->OnEnter(&card);
  // Also set before the icon wakes. Waking must not bring the level back, though its text, "Lv.4",
  // has to be filled in below.
  icon->SetLevelActive(false);
  const std::string key = TableData::GetTableMonsterDictionary().At(0).Key;
  auto* monster = make("ui/widgets/UIMonsterSmallIcon")->GetComponent<UIMonsterSmallIcon>();
  ASSERT_NE(monster, nullptr);
  monster->OnEnter(key);

  // The icons wake here. The checks that follow make sure that waking does not overwrite what was
  // entered earlier.
  hidden.SetActive(true);
  EXPECT_EQ(SpriteOf(*icon, "Icon"), card.SpriteName());
  EXPECT_EQ(SpriteOf(*icon, "Outline"), ResourceSprites::SpriteCardOutlineName(card.GradeType()));
  EXPECT_EQ(TextOf(*icon, "Trophy/UIIconAndText/Text"), "25");
  EXPECT_FALSE(Shown(*icon, "Level"));
  EXPECT_EQ(TextOf(*icon, "Level/Text"), "Lv.4");
  EXPECT_EQ(SpriteOf(*monster, "Icon"), TableData::GetTableMonsterData(key)->small_icon_name);
}

TEST_F(UnitSmallIconTest, MonsterIconByRecordByKeyAndByAnotherRecord) {
  const std::string key = TableData::GetTableMonsterDictionary().At(0).Key;
  MonsterData monster(key, eTeamType::Enemy, 7);
  // The same icon is used to the end of the test, and each step relies on what the one before left
  // in it.
  auto& icon = MakeWidget<UIMonsterSmallIcon>("ui/widgets/UIMonsterSmallIcon");
  // Passed as the common base, so the icon has to find out for itself that the record is a
  // monster; only then does it show a level.
  icon.OnEnter(static_cast<IGameData*>(&monster));
  EXPECT_EQ(SpriteOf(icon, "Icon"), TableData::GetTableMonsterData(key)->small_icon_name);
  EXPECT_TRUE(Shown(icon, "Level"));
  EXPECT_EQ(TextOf(icon, "Level/Text"), "Lv.7");

  // By key the level object shows with whatever text it had.
  const std::string other = TableData::GetTableMonsterDictionary().At(1).Key;
  icon.OnEnter(other);
  EXPECT_EQ(SpriteOf(icon, "Icon"), TableData::GetTableMonsterData(other)->small_icon_name);
  EXPECT_TRUE(Shown(icon, "Level"));
  EXPECT_EQ(TextOf(icon, "Level/Text"), "Lv.7");

  // Another kind of record: the level goes, the picture stays.
  CardData& card = *Data::Game().GetCardData("Card_10001");
  // The icon keeps the last monster's key along with its picture, which is why the info request
  // below still names that monster.
  icon.OnEnter(static_cast<IGameData*>(&card));
  EXPECT_FALSE(Shown(icon, "Level"));
  EXPECT_EQ(TextOf(icon, "Level/Text"), "");
  EXPECT_EQ(SpriteOf(icon, "Icon"), TableData::GetTableMonsterData(other)->small_icon_name);

  icon.SetInfoButtonActive(true);
  Child<Button>(icon, "Info")->Click();
  // Must hold before received[0] is read. It also shows that none of the entries above sent a
  // message.
  ASSERT_EQ(Names(), (std::vector<std::string>{"OpenMonsterInfoPopup"}));
  EXPECT_EQ(Cast<std::string>(scene->received[0].params)->item1, other);
  icon.SetInfoButtonActive(false);
  EXPECT_FALSE(Shown(icon, "Info"));

  icon.OnEnter(std::string("Monster_Missing"));  // blank, logged once
  EXPECT_EQ(SpriteOf(icon, "Icon"), "");
  icon.Dramatic();  // no appearing animation in this template
}

TEST_F(UnitSmallIconTest, BossIconKeepsItsTemplatePicture) {
  auto& boss = MakeWidget<UIBossMonsterSmallIcon>("ui/widgets/UIBossMonsterSmallIcon");
  // Read before entry, so it is the template's own picture. Entering with no record must leave it
  // and hide the level.
  const std::string picture = SpriteOf(boss, "Icon");
  boss.OnEnter(nullptr);
  EXPECT_EQ(SpriteOf(boss, "Icon"), picture);
  EXPECT_FALSE(Shown(boss, "Level"));
}

}  // namespace
}  // namespace qm::testing
