/*
 * Builds character and skill records and checks their identity, their stats and the bonuses laid
 * over them. A record finds its table rows by key, takes base stats and growth for its level, and
 * then multiplies in the bonuses that its PCStatus allows. That happens in the constructor, so
 * ownership, battle type and chosen runes must be set up before a unit is made. BonusTest adds an
 * owned collection to compare arena with PvP units, and the last test covers cards without stats.
 */
#include "battle/units/player_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/units/character_data.h"
#include "battle/units/skill_data.h"
#include "data/table_data.h"
#include "engine/core/log.h"
#include "units_fixture.h"

namespace qm::testing {
namespace {

// 8-4-4-4-12 lower-case hex digits, version 4, variant 10xx.
bool IsUuid4(const std::string& text) {
  // The length is 32 digits and 4 dashes. Checking it first also makes the fixed indexes 14 and 19
  // below valid for a short text.
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char ch = text[i];
    // A dash position accepts only a dash, any other position only a digit or a to f, so
    // upper-case letters fail.
    if (dash ? ch != '-' : !((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  }
  // The third group starts at index 14 with the version digit, the fourth at 19 with the variant.
  // The bits 10xx are 1000 to 1011, which are the digits 8, 9, a and b.
  return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

class PlayerDataTest : public UnitsTest {};

TEST_F(PlayerDataTest, EachRecordNamesItsRowAndGetsANewId) {
  // Both records get identical arguments, so a difference between their ids can only come from the
  // id generation.
  CharacterData first("Character_60001", eTeamType::Mine, "Card_60001", 1);
  CharacterData second("Character_60001", eTeamType::Mine, "Card_60001", 1);
  EXPECT_TRUE(IsUuid4(first.Guid)) << first.Guid;
  EXPECT_TRUE(IsUuid4(second.Guid)) << second.Guid;
  EXPECT_NE(first.Guid, second.Guid);

  EXPECT_EQ(first.Key, "Character_60001");
  EXPECT_EQ(first.cardKey, "Card_60001");
  EXPECT_EQ(first.PCStatus->cardKey, "Card_60001");
  EXPECT_EQ(first.TeamType, eTeamType::Mine);
  ASSERT_NE(first.TableCharacterData(), nullptr);
  EXPECT_EQ(first.TableCharacterData()->attack_action_key, "Action_Hero_Attack");
  EXPECT_EQ(first.TableCardData(), TableData::GetTableCardData("Card_60001"));
  EXPECT_EQ(first.TablePvPActionData(), TableData::GetTablePvPActionData("PvPAction_60001"));

  SkillData skill("Skill_60002", eTeamType::Enemy, "Card_60002", 1);
  ASSERT_NE(skill.TableSkillData(), nullptr);
  EXPECT_EQ(skill.TableSkillData()->action_key, "Action_Storm");
  EXPECT_EQ(skill.TablePvPActionData(), nullptr);  // its card names none
}

TEST_F(PlayerDataTest, StatsGrowWithTheLevelAndStartAtTheirMaximum) {
  struct Case {
    const char* name;
    bool skill;
    int level;
    float hp, atk;
  };
  // Growth counts from level 1: the character gains 10 Hp and 5 Atk a level, so level 3 gives 100
  // + 2 * 10 = 120 and 50 + 2 * 5 = 60. The skill has no Hp, which reads as 0.
  const Case cases[] = {
      {"character at level 1", false, 1, 100, 50},
      {"character at level 3", false, 3, 120, 60},
      {"skill at level 2", true, 2, 0, 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Held through the base class, so the same checks run on characters and skills.
    std::unique_ptr<PlayerData> unit;
    if (c.skill) {
      unit = std::make_unique<SkillData>("Skill_60002", eTeamType::Mine, "Card_60002", c.level);
    } else {
      unit = std::make_unique<CharacterData>("Character_60001", eTeamType::Mine, "Card_60001", c.level);
    }
    const AbilityData& ability = *unit->Ability;
    EXPECT_EQ(unit->level, c.level);
    EXPECT_FLOAT_EQ(ability.GetStat(eStatType::Hp), c.hp);
    EXPECT_FLOAT_EQ(ability.GetStatMax(eStatType::Hp), c.hp);
    EXPECT_FLOAT_EQ(ability.GetStat(eStatType::Atk), c.atk);
    EXPECT_FLOAT_EQ(ability.GetStatMax(eStatType::Atk), c.atk);
    if (!c.skill) {
      EXPECT_EQ(ability.GetStat(eStatType::SlingAtk), 30);  // no growth entry
    }
  }
}

// Four sources are filed whether or not anything is owned. The entry must exist, because a rate of
// 0 alone would not tell a stored zero from a missing source.
TEST_F(PlayerDataTest, RuneRatesAreStoredEvenAtZero) {
  CharacterData unit("Character_60001", eTeamType::Mine, "Card_60001", 1);  // nothing owned
  const struct {
    eStatType type;
    const char* key;
  } sources[] = {{eStatType::SlingMoveSpeed, "Rune_CharacterSling"},
                 {eStatType::SlingAtk, "Rune_CharacterSlingAtk"},
                 {eStatType::Atk, "ArtifactAtkRate"},
                 {eStatType::SlingAtk, "ArtifactAtkRate_Sling"}};
  for (const auto& source : sources) {
    SCOPED_TRACE(source.key);
    const auto* list = unit.Ability->GetStatBonusSources(source.type);
    // The list is null for a stat without sources, so this must hold before it is dereferenced.
    ASSERT_NE(list, nullptr);
    EXPECT_THAT(*list, ::testing::Contains(::testing::Field(&StatBonusSource::key, source.key)));
    EXPECT_EQ(unit.Ability->GetStatBonusRate(source.type, source.key), 0);
  }
  EXPECT_EQ(unit.Ability->GetStat(eStatType::Atk), 50);
}

// One owned set for every side: the sling rune at level 2 (0.2), an attack
// skin (0.3), the HP skin (0.2), a sight skin, an attack buff (0.05) and an
// HP buff (0.02); the owned skins' levels sum to an HP rate of 0.1 and the
// rune's to an attack rate of 0.03.
class BonusTest : public UnitsTest {
 protected:
  // The Hp collection rate is 0.01 + 0.03 + 0.06 = 0.1. Skin_1001 belongs to another card, so it
  // adds to this sum without giving its own effect to Card_60001.
  void SetUp() override {
    UnitsTest::SetUp();
    Own(game().GetArtifactData("Rune_CharacterSling"), 2);
    Own(game().GetSkinData("Skin_6001"), 1);  // 0.01
    Own(game().GetSkinData("Skin_6002"), 2);  // 0.03
    Own(game().GetSkinData("Skin_1001"), 3);  // 0.06, another card's skin
    Own(game().GetBuffData("Buff_101006"), 1);
    Own(game().GetBuffData("Buff_101007"), 1);
  }
};

TEST_F(BonusTest, HPBonusesCompound) {
  // The Hp buff is removed to leave just two factors: 100 * 1.1 = 110, then 110 * 1.2 = 132.
  // Adding the rates instead would give 130, so the test tells the two rules apart.
  game().GetBuffData("Buff_101007")->SetIsExist(false);
  CharacterData unit("Character_60001", eTeamType::Mine, "Card_60001", 1);
  // The collection rate first, then the HP skin on the raised maximum.
  EXPECT_NEAR(unit.Ability->GetStat(eStatType::Hp), 100 * 1.1 * 1.2, 1e-3);
  EXPECT_NEAR(unit.Ability->GetStatMax(eStatType::Hp), 132, 1e-3);
}

TEST_F(BonusTest, TheArenaGivesEveryCollectionBonusAndPvPOnlyTheCardsSkinsAndTheChosenRune) {
  struct Case {
    const char* name;
    eDungeonType dungeon;
    eTeamType team;
    const char* chosen;  // the chosen rune of the side, at level 3
    float hp, atk, slingMoveSpeed, slingAtk;
  };
  const float arenaAtk = 50 * 1.03f * 1.3f * 1.05f;
  // In the arena Atk is 50 * 1.03 * 1.3 * 1.05, about 70.3: collection rate, skin, buff. PvP keeps
  // only the skin's 1.3, giving 65, and Hp is 100 * 1.2 = 120 without the collection rate. A
  // chosen rune at level 3 adds 0.25 to the sling speed or 0.5 to the sling attack.
  const Case cases[] = {
      {"arena, the player", eDungeonType::Arena, eTeamType::Mine, nullptr, 100 * 1.1f * 1.2f * 1.02f, arenaAtk,
       10 * 1.2f, 30 * 1.03f},
      {"arena, the other team too", eDungeonType::Arena, eTeamType::Enemy, nullptr, 100 * 1.1f * 1.2f * 1.02f,
       arenaAtk, 10 * 1.2f, 30 * 1.03f},
      {"no battle kind", eDungeonType::None, eTeamType::Mine, nullptr, 100 * 1.1f * 1.2f * 1.02f, arenaAtk,
       10 * 1.2f, 30 * 1.03f},
      {"PvP with the sling rune chosen", eDungeonType::PvP, eTeamType::Mine, "Rune_CharacterSling", 120, 50 * 1.3f,
       10 * 1.25f, 30},
      {"PvP with another rune chosen", eDungeonType::PvP, eTeamType::Mine, "Rune_CharacterSlingAtk", 120, 50 * 1.3f,
       10, 30 * 1.5f},
      {"PvP without a chosen rune", eDungeonType::PvP, eTeamType::Mine, nullptr, 120, 50 * 1.3f, 10, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Run again for each case so that no chosen rune carries over; the last case depends on that.
    // The type is overwritten afterwards, so the arena cases have PvP sides present too and must
    // ignore them.
    EnterPvP();
    game().DungeonType = c.dungeon;
    if (c.chosen) mineSide().Choose(c.chosen, 3);
    CharacterData unit("Character_60001", c.team, "Card_60001", 1);
    const AbilityData& ability = *unit.Ability;
    EXPECT_NEAR(ability.GetStat(eStatType::Hp), c.hp, 1e-3);
    EXPECT_NEAR(ability.GetStatMax(eStatType::Hp), c.hp, 1e-3);
    EXPECT_NEAR(ability.GetStat(eStatType::Atk), c.atk, 1e-3);
    EXPECT_NEAR(ability.GetStat(eStatType::SlingMoveSpeed), c.slingMoveSpeed, 1e-4);
    EXPECT_NEAR(ability.GetStat(eStatType::SlingAtk), c.slingAtk, 1e-4);
    // The sight skin has no stat to land on.
    EXPECT_EQ(ability.GetStatBonusSources(eStatType::Sight), nullptr);
  }
}

TEST_F(BonusTest, TheOpponentsUnitsUseTheOpponentsCardAndArtifact) {
  EnterPvP();
  // The opponent's card wears copies the opponent owns: the HP skin only.
  SkinData hpSkin("Skin_6001"), atkSkin("Skin_6002");
  // Only the Hp skin is marked as owned. The attack skin is listed on the card as well, and must
  // be passed over.
  hpSkin.isExist = true;
  CardData& card = *enemySide().cards.emplace_back(std::make_unique<CardData>("Card_60001"));
  // The card receives pointers to the local skins, so these must stay alive while the unit is
  // built.
  card.ReplaceSkinDataList({&hpSkin, &atkSkin});
  enemySide().Choose("Rune_CharacterSlingAtk", 1);  // 0.3

  CharacterData unit("Character_60001", eTeamType::Enemy, "Card_60001", 3);
  const AbilityData& ability = *unit.Ability;
  // At level 3 the base is 120, and the opponent's Hp skin makes it 144. The player's collection
  // rate of 0.1 would show as a higher value.
  EXPECT_NEAR(ability.GetStat(eStatType::Hp), 120 * 1.2f, 1e-3);
  EXPECT_EQ(ability.GetStat(eStatType::Atk), 60);  // the player's attack skin is not the opponent's
  // The player owns the sling rune, but this side chose the other one, so the speed keeps its base
  // of 10.
  EXPECT_EQ(ability.GetStat(eStatType::SlingMoveSpeed), 10);
  EXPECT_NEAR(ability.GetStat(eStatType::SlingAtk), 30 * 1.3f, 1e-4);
}

// Unlike the rune rates, which are filed even at 0, skins and buffs leave no entry when they are
// not owned.
TEST_F(BonusTest, AnItemThatIsListedButNotOwnedIsSkipped) {
  game().GetSkinData("Skin_6002")->SetIsExist(false);
  game().GetBuffData("Buff_101006")->SetIsExist(false);
  CharacterData unit("Character_60001", eTeamType::Mine, "Card_60001", 1);
  // Not even filed at 0.
  const auto& sources = *unit.Ability->GetStatBonusSources(eStatType::Atk);
  EXPECT_THAT(sources, ::testing::Not(::testing::Contains(::testing::Field(&StatBonusSource::key, "Skin_6002"))));
  EXPECT_THAT(sources, ::testing::Not(::testing::Contains(::testing::Field(&StatBonusSource::key, "Buff_101006"))));
  // With the skin and the buff gone, only the collection rate of 0.03 is left: 50 * 1.03 = 51.5.
  EXPECT_NEAR(unit.Ability->GetStat(eStatType::Atk), 50 * 1.03f, 1e-4);
  EXPECT_NEAR(unit.Ability->GetStatBonusRate(eStatType::Atk, "ArtifactAtkRate"), 0.03f, 1e-6);
}

TEST_F(BonusTest, ASkillGetsOnlyTheRatesOfTheStatsItHas) {
  SkillData skill("Skill_60002", eTeamType::Mine, "Card_60002", 1);
  const AbilityData& ability = *skill.Ability;
  // The collection rate and the attack buff apply to skills too: 200 * 1.03 * 1.05 = 216.3.
  EXPECT_NEAR(ability.GetStat(eStatType::Atk), 200 * 1.03f * 1.05f, 1e-3);  // no skins of its own
  // The character files sling rates even at 0, but the skill has no sling stats, so nothing is
  // filed for them here.
  EXPECT_EQ(ability.GetStatBonusSources(eStatType::SlingAtk), nullptr);
  EXPECT_EQ(ability.GetStatBonusSources(eStatType::SlingMoveSpeed), nullptr);
  // The HP bonuses still create HP from its maximum of 0.
  EXPECT_TRUE(ability.GetStatDict()->Has(eStatType::Hp));
  EXPECT_EQ(ability.GetStat(eStatType::Hp), 0);
}

TEST_F(PlayerDataTest, ACardWithoutAStatRowGivesAnEmptyBlockAndOneWarning) {
  std::vector<std::string> warnings;
  // The callback keeps a reference to the local list, so it must be removed before the test ends.
  // It counts only warnings that name this card, which leaves other messages out of the total.
  const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning && text.find("Card_60003") != std::string_view::npos) warnings.emplace_back(text);
  });
  // Clears the memory of once-only messages, so that a warning already given for this card does
  // not hide the one expected here.
  Log::ResetOnce();
  // Two units of the same card must produce a single warning between them.
  for (int i = 0; i < 2; ++i) {
    CharacterData unit("Character_60001", eTeamType::Mine, "Card_60003", 1);
    ASSERT_NE(unit.Ability, nullptr);
    EXPECT_TRUE(unit.Ability->GetStatDict()->Empty());
    EXPECT_EQ(unit.Ability->GetStat(eStatType::Atk), 0);
    // The card row itself exists and only its stats are missing, so the picture is still found.
    EXPECT_EQ(unit.PCStatus->SpriteName(), "Img_Broken");
  }
  CharacterData unknown("Character_60001", eTeamType::Mine, "Card_Unknown", 1);
  EXPECT_EQ(unknown.TableCardData(), nullptr);
  EXPECT_EQ(unknown.TablePvPActionData(), nullptr);
  Log::RemoveCallback(id);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace qm::testing
