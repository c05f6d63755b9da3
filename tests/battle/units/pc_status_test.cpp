/*
 * Checks where a unit's card, skin, picture and artifact values come from. PCStatus::Create picks
 * one of three kinds from the current battle type and the team; the single kind reads the player's
 * collection, the two PvP kinds read their own side. The statuses hold a card key and look the
 * data up when asked, so the tests change the shared game state after construction and expect new
 * answers. Missing cards, choices and sides must give null, false, 0 or an empty name.
 */
#include "battle/units/pc_status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/buff_data.h"
#include "data/card_data.h"
#include "data/skin_data.h"
#include "units_fixture.h"

namespace qm::testing {
namespace {

enum class Kind { Single, PvPMine, PvPEnemy };

// Tells the kind by the object's dynamic type. An object of none of the three types records a
// failure but is still returned as Single, so the loop can go on.
Kind KindOf(const PCStatus& status) {
  if (dynamic_cast<const PCStatusPvPMine*>(&status)) return Kind::PvPMine;
  if (dynamic_cast<const PCStatusPvPEnemy*>(&status)) return Kind::PvPEnemy;
  EXPECT_NE(dynamic_cast<const PCStatusSingle*>(&status), nullptr);
  return Kind::Single;
}

class PCStatusTest : public UnitsTest {};

TEST_F(PCStatusTest, OnlyAPvPBattleUsesThePvPKindsChosenByTeam) {
  struct Case {
    eDungeonType dungeon;
    eTeamType team;
    Kind kind;
  };
  // Both the battle type and the team matter: Enemy outside PvP stays Single, and so does team
  // None inside PvP.
  const Case cases[] = {
      {eDungeonType::Arena, eTeamType::Mine, Kind::Single},   {eDungeonType::Arena, eTeamType::Enemy, Kind::Single},
      {eDungeonType::None, eTeamType::Enemy, Kind::Single},   {eDungeonType::PvP, eTeamType::Mine, Kind::PvPMine},
      {eDungeonType::PvP, eTeamType::Enemy, Kind::PvPEnemy},  {eDungeonType::PvP, eTeamType::None, Kind::Single},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.dungeon) << " / " << int(c.team));
    // Must be set before Create, which chooses the class at that moment.
    game().DungeonType = c.dungeon;
    std::unique_ptr<PCStatus> status = PCStatus::Create(c.team, "Card_60001");
    EXPECT_EQ(KindOf(*status), c.kind);
    EXPECT_EQ(status->cardKey, "Card_60001");
  }
}

TEST_F(PCStatusTest, TheArenaReadsThePlayersCollection) {
  Own(game().GetArtifactData("Rune_CharacterSling"), 2);
  Own(game().GetSkinData("Skin_6001"), 2);
  PCStatusSingle status("Card_60001");
  EXPECT_EQ(status.CardData(), game().GetCardData("Card_60001"));
  // Only the first rune is owned, so the second one shows that a known but unowned rune does not
  // count.
  EXPECT_TRUE(status.IsArtifactAbility("Rune_CharacterSling"));
  EXPECT_FALSE(status.IsArtifactAbility("Rune_CharacterSlingAtk"));
  EXPECT_FLOAT_EQ(status.GetArtifactValue("Rune_CharacterSling"), 0.2f);
  EXPECT_FLOAT_EQ(status.GetArtifactAtkRate(), 0.03f);
  EXPECT_FLOAT_EQ(status.GetSkinHPRate(), 0.03f);
  ASSERT_NE(status.GetSkinDataList(), nullptr);
  // One skin was made owned, yet the list has three entries. Callers that apply skins must check
  // ownership themselves.
  EXPECT_EQ(status.GetSkinDataList()->size(), 3u);  // owned or not
  EXPECT_EQ(status.GetBuffDataList(), &user().buffDataList);

  // The town's content lock holds the rune values back, not the collection sum.
  user().level = 1;
  EXPECT_EQ(status.GetArtifactValue("Rune_CharacterSling"), 0);
  EXPECT_FLOAT_EQ(status.GetArtifactAtkRate(), 0.03f);
}

// The player owns both runes at level 2, so a wrong lookup would show. The chosen copies have
// levels 3 and 1, and their values, 0.5 and 0.15, differ from those of the owned copies.
TEST_F(PCStatusTest, APvPSideAnswersOnlyForItsChosenArtifact) {
  Own(game().GetArtifactData("Rune_CharacterSling"), 2);
  Own(game().GetArtifactData("Rune_CharacterSlingAtk"), 2);
  Own(game().GetSkinData("Skin_6001"), 2);
  EnterPvP();
  mineSide().Choose("Rune_CharacterSlingAtk", 3);
  enemySide().Choose("Rune_CharacterSling", 1);
  PCStatusPvPMine mine("Card_60001");
  PCStatusPvPEnemy enemy("Card_60001");

  EXPECT_TRUE(mine.IsArtifactAbility("Rune_CharacterSlingAtk"));
  EXPECT_FLOAT_EQ(mine.GetArtifactValue("Rune_CharacterSlingAtk"), 0.5f);  // the chosen copy's level
  EXPECT_FALSE(mine.IsArtifactAbility("Rune_CharacterSling"));             // owned, not chosen
  EXPECT_EQ(mine.GetArtifactValue("Rune_CharacterSling"), 0);
  EXPECT_TRUE(enemy.IsArtifactAbility("Rune_CharacterSling"));
  EXPECT_FLOAT_EQ(enemy.GetArtifactValue("Rune_CharacterSling"), 0.15f);
  EXPECT_EQ(enemy.GetArtifactValue("Rune_CharacterSlingAtk"), 0);
  // The collection sums and the buffs belong to the single kind. Here they stay 0 and null
  // although the player owns runes and a skin.
  for (const PCStatus* status : {static_cast<const PCStatus*>(&mine), static_cast<const PCStatus*>(&enemy)}) {
    EXPECT_EQ(status->GetArtifactAtkRate(), 0);
    EXPECT_EQ(status->GetSkinHPRate(), 0);
    EXPECT_EQ(status->GetBuffDataList(), nullptr);
  }

  // Read at every call: a side without a choice, then no side at all.
  mineSide().chosen.reset();
  EXPECT_FALSE(mine.IsArtifactAbility("Rune_CharacterSlingAtk"));
  EXPECT_EQ(mine.GetArtifactValue("Rune_CharacterSlingAtk"), 0);
  // The status outlives its side here, so it must look the side up again at each question and
  // accept that there is none.
  game().PVPUserEnemyData.reset();
  EXPECT_FALSE(enemy.IsArtifactAbility("Rune_CharacterSling"));
  EXPECT_EQ(enemy.GetArtifactValue("Rune_CharacterSling"), 0);
  EXPECT_EQ(enemy.CardData(), nullptr);
}

TEST_F(PCStatusTest, CardSkinAndSpriteComeFromTheSidesCard) {
  EnterPvP();
  // The opponent gets a separate card with the same key as the player's. The reference stays valid
  // because the card sits on the heap behind a unique_ptr, even if the list grows.
  CardData& theirs = *enemySide().cards.emplace_back(std::make_unique<CardData>("Card_60001"));
  theirs.Bind(game());
  theirs.skinKey = "Skin_6002";
  game().GetCardData("Card_60001")->skinKey = "Skin_6001";

  PCStatusPvPMine mine("Card_60001");
  PCStatusPvPEnemy enemy("Card_60001");
  PCStatusSingle single("Card_60001");
  // The player's PvP side still uses the card from the collection, the very same object; only the
  // enemy side brings its own.
  EXPECT_EQ(mine.CardData(), game().GetCardData("Card_60001"));
  EXPECT_EQ(enemy.CardData(), &theirs);
  EXPECT_EQ(single.SkinData(), game().GetSkinData("Skin_6001"));
  EXPECT_EQ(mine.SkinData(), game().GetSkinData("Skin_6001"));
  EXPECT_EQ(enemy.SkinData(), game().GetSkinData("Skin_6002"));
  EXPECT_EQ(mine.SpriteName(), "Img_Hero_Gold");
  EXPECT_EQ(enemy.SpriteName(), "Img_Hero_Red");

  game().GetCardData("Card_60001")->skinKey.clear();
  // Without a worn skin the picture falls back from the skin's to the card's.
  EXPECT_EQ(mine.SkinData(), nullptr);
  EXPECT_EQ(mine.SpriteName(), "Img_Hero");

  // A card the side lacks: no skin, no skin list, the Card row's picture.
  PCStatusPvPEnemy missing("Card_60002");
  EXPECT_EQ(missing.CardData(), nullptr);
  EXPECT_EQ(missing.SkinData(), nullptr);
  EXPECT_EQ(missing.GetSkinDataList(), nullptr);
  // The picture needs only the table row, so it is still found when the side does not hold the
  // card.
  EXPECT_EQ(missing.SpriteName(), "Img_Storm");
  PCStatusSingle unknown("Card_Unknown");
  EXPECT_EQ(unknown.TableCardData(), nullptr);
  // With neither a card nor a row, the name is empty.
  EXPECT_EQ(unknown.SpriteName(), "");
}

}  // namespace
}  // namespace qm::testing
