// The damage formula of a unit: curse, multiplier, size bonus, arena rates,
// evasion, ghosts, life steal, the status roll and the single death step.
#include <gtest/gtest.h>

#include "battle/units/affect_data.h"
#include "battle/units/unit_view.h"
#include "battle_fixture.h"

namespace qm::testing {
namespace {

// Fixture that puts its own monsters, action and status into the test table and delivers hits
// straight through OnAffect. No slide or attack timer takes part, so a health change comes from
// exactly the hits a test asks for.
class DamageTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    // Arena rate 0.3 applied when this monster is the one being hit ("Hit"): a knight's blow on it
    // counts 1.3 times.
    asset.Row("Monster_80020", "Monster",
              R"("sling_type": "Stop", "stat_key": "Stat_80020", "special_apply_type": "Hit",)"
              R"( "arena_special_condition_mask": 1, "arena_special_rate": 0.3)");
    // The opposite direction: with "Attack" the rate belongs to the monster's own blows. Rate 1
    // adds the whole damage once more, so a matching target takes double.
    asset.Row("Monster_80021", "Monster",
              R"("sling_type": "Stop", "stat_key": "Stat_80020", "special_apply_type": "Attack",)"
              R"( "arena_special_condition_mask": 64, "arena_special_rate": 1)");
    // Mask 5 sets two condition bits, 1 and 4. Rate 0.5 turns a knight's 40 into 60 in the table
    // of cases below.
    asset.Row("Monster_80022", "Monster",
              R"("sling_type": "Stop", "stat_key": "Stat_80020", "special_apply_type": "Hit",)"
              R"( "arena_special_condition_mask": 5, "arena_special_rate": 0.5)");
    // Default 1 with increment 0 gives an evasion of 1 at level 1. Evasion is then certain, and
    // the test that uses it does not depend on a random roll.
    asset.Row("Rune_CharacterEvasion", "Rune",
              R"("default_value": 1, "incrace_value": 0, "unlock_artifact_level": 1, "sort_index": 20)");
    // Shared by the three monsters above. Health 1000 lets a hit of 234 land without reaching the
    // clamp at zero, and attack 10 makes the brute's blows easy to read: 10 plain, 20 doubled.
    asset.Row("Stat_80020", "Stat", R"("Hp": 1000, "Atk": 10, "Radius": 0.5, "Sight": 10)");
    // The status key on this action is what makes the status roll visible: finding Abnormal_Mark
    // on a target tells that the hit went all the way through, even if it took no health.
    asset.Row("Action_Strike", "Action",
              R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "target_mask": 4,)"
              R"( "target_apply_type": "All", "abnormal_key_1": "Abnormal_Mark")");
    // Permanent, so the mark is still on the target when the test looks for it after the hit.
    asset.Row("Abnormal_Mark", "Abnormal",
              R"("abnormal_type": "StatChange", "sour_stat_type": "AtkRate", "dest_stat_type": "Atk",)"
              R"( "actuation_type": "Permanent")");
  }
  // One hit of `row` by `master` on `target`, as an offence delivers it.
  void Hit(GameActor& master, GameUnit& target, const std::string& row, eStatType type) {
    // The affect is built anew for each hit from the attacker's ability, so a test sets the
    // attacker's stats before it calls Hit.
    AffectData affect(&master, row, master.ActorModel()->GetActorData()->Ability, type);
    target.OnAffect(master.transform(), affect);
  }
};

TEST_F(DamageTest, TheWorkedExampleDeals234FlaggedArenaSpecialAndStealsATenth) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  AbilityData& a = *knight->UnitModel()->Ability();
  // The factors multiply: curse 1 + 0.2, size bonus 1.5 for radius 1 against 0.5, arena 1 + 0.3.
  // That gives 100 * 1.2 * 1.5 * 1.3 = 234.
  a.SetStat(eStatType::Atk, 100, true);
  a.SetStat(eStatType::RadiusToAtkRate, 0.5f, true);
  a.SetStat(eStatType::Radius, 1, true);
  a.SetStat(eStatType::VampireRate, 0.1f, true);
  // Half of the knight's 200, which leaves room below the maximum for the stolen health to show.
  knight->UnitModel()->SetHP(100);
  UnitMonster* t = Monster("Monster_80020", {0, 0});
  t->UnitModel()->Ability()->SetStat(eStatType::DestCurseRate, 0.2f, true);
  Hit(*knight, *t, "Action_Strike", eStatType::Atk);
  EXPECT_NEAR(t->UnitModel()->HP(), 1000 - 234, 1e-3);
  EXPECT_NEAR(t->View()->shownDamage, 234, 1e-3);
  EXPECT_EQ(t->View()->shownFlags, eDamageFlags::ArenaSpecial);
  // A tenth of the damage dealt, not of the attack stat: 100 + 234 * 0.1 = 123.4.
  EXPECT_NEAR(knight->UnitModel()->HP(), 123.4f, 1e-3);
}

TEST_F(DamageTest, TheMultipliersTableOfCases) {
  struct Case {
    const char* what;
    const char* monster;
    float atk, sizeRate, radius, special, curse;
    eStatType type;
    float expected;
  };
  // Each row changes one factor against the plain attack of 40. Curse 0.5 gives 40 * 1.5 = 60. A
  // special rate of 0 means no multiplier rather than no damage, while 2 gives 40 * 2 = 80. The
  // largest result, 80, stays below the 100 health of Monster_80001, so the clamp at zero does not
  // hide a wrong value.
  const Case cases[] = {
      {"plain attack", "Monster_80001", 40, 0, 0.5f, 0, 0, eStatType::Atk, 40},
      {"equal radii: no size bonus", "Monster_80001", 40, 0.5f, 0.5f, 0, 0, eStatType::Atk, 40},
      {"curse", "Monster_80001", 40, 0, 0.5f, 0, 0.5f, eStatType::Atk, 60},
      {"special rate 0 takes the attack as it is", "Monster_80001", 40, 0, 0.5f, 0, 0, eStatType::SpecialAtkDamageRate, 40},
      {"special rate 2 doubles it", "Monster_80001", 40, 0, 0.5f, 2, 0, eStatType::SpecialAtkDamageRate, 80},
      {"attack stat 0 deals nothing", "Monster_80001", 0, 0, 0.5f, 0, 0, eStatType::Atk, 0},
      {"melee unit on a melee-hit monster", "Monster_80022", 40, 0, 0.5f, 0, 0, eStatType::Atk, 60},
  };
  for (const Case& c : cases) {
    UnitCharacter* knight = Character("Card_70001", {0, -2});
    AbilityData& a = *knight->UnitModel()->Ability();
    a.SetStat(eStatType::Atk, c.atk, true);
    a.SetStat(eStatType::RadiusToAtkRate, c.sizeRate, true);
    a.SetStat(eStatType::Radius, c.radius, true);
    a.SetStat(eStatType::SpecialAtkDamageRate, c.special, true);
    UnitMonster* t = Monster(c.monster, {0, 0});
    t->UnitModel()->Ability()->SetStat(eStatType::DestCurseRate, c.curse, true);
    // The two monster rows start with different health, 100 and 1000, so the case compares the
    // loss and not what is left.
    float before = t->UnitModel()->HP();
    Hit(*knight, *t, "Action_Strike", c.type);
    EXPECT_NEAR(before - t->UnitModel()->HP(), c.expected, 1e-3) << c.what;
    // This holds for the row with attack 0 as well: a hit that deals nothing is still a hit and
    // applies its status.
    EXPECT_FALSE(t->UnitModel()->FindAbnormal("Abnormal_Mark") == nullptr) << c.what << ": the status roll still runs";
    // Both units leave before the next case, which places a new pair on the same two spots.
    knight->OnExit();
    t->OnExit();
  }
}

TEST_F(DamageTest, ABigTargetTakesDoubleFromABigHitterAndARangedUnitIsNotAMeleeOne) {
  UnitMonster* brute = Monster("Monster_80021", {0, 2});
  UnitCharacter* big = Character("Card_70001", {0, 0});
  UnitCharacter* small = Character("Card_70001", {2, 0});
  // Only this character grows. The other keeps the radius of its row, so the two hits differ in
  // nothing but the target's size.
  big->UnitModel()->Ability()->SetStat(eStatType::Radius, 1.5f, true);
  Hit(*brute, *big, "Action_Strike", eStatType::Atk);
  Hit(*brute, *small, "Action_Strike", eStatType::Atk);
  // 200 - 10 * 2: the brute's arena rate of 1 doubles its attack of 10. The small character loses
  // the plain 10.
  EXPECT_FLOAT_EQ(big->UnitModel()->HP(), 180);
  EXPECT_FLOAT_EQ(small->UnitModel()->HP(), 190) << "radius at the medium size: normal";
  EXPECT_EQ(small->View()->shownFlags, eDamageFlags::Normal);
  UnitMonster* picky = Monster("Monster_80022", {2, 2});
  UnitCharacter* archer = Character("Card_70005", {-2, 0});
  // Same monster row as in the melee case of the table, now hit by a different card.
  Hit(*archer, *picky, "Action_Strike", eStatType::Atk);
  EXPECT_FLOAT_EQ(picky->UnitModel()->HP(), 1000 - 15);
}

TEST_F(DamageTest, GhostsAndInvincibleUnitsIgnoreTheHitAndAnEvasionStopsEverything) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  UnitMonster* ghost = Monster("Monster_80001", {0, 0});
  ghost->UnitModel()->Ability()->SetStat(eStatType::Ghost, 1, true);
  UnitMonster* wall = Monster("Monster_80001", {1, 0});
  wall->UnitModel()->Ability()->SetStat(eStatType::Invincible, 1, true);
  // Neither unit loses health nor gets the mark, so both stats stop the hit before the status
  // roll. That differs from a hit with attack 0, which still rolls.
  for (UnitMonster* t : {ghost, wall}) {
    Hit(*knight, *t, "Action_Strike", eStatType::Atk);
    EXPECT_FLOAT_EQ(t->UnitModel()->HP(), 100);
    EXPECT_EQ(t->UnitModel()->FindAbnormal("Abnormal_Mark"), nullptr);
  }
  // The player's characters always evade once the side owns the rune at 1.
  Own(game().GetArtifactData("Rune_CharacterEvasion"), 1);
  // Enters after the rune is owned, unlike the knight above.
  UnitCharacter* dodger = Character("Card_70001", {2, 2});
  UnitMonster* grunt = Monster("Monster_80001", {2, 3});
  // 50 of the dodger's 200 health, so a hit that got through would leave 150 and fail the check
  // below.
  grunt->UnitModel()->Ability()->SetStat(eStatType::Atk, 50, true);
  Hit(*grunt, *dodger, "Action_Strike", eStatType::Atk);
  EXPECT_FLOAT_EQ(dodger->UnitModel()->HP(), 200);
  EXPECT_EQ(dodger->UnitModel()->FindAbnormal("Abnormal_Mark"), nullptr) << "an evaded hit applies no status";
}

TEST_F(DamageTest, OneDeathStepAndAKillOnlyForUnits) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  // Five times the grunt's health of 100, so a single hit kills.
  knight->UnitModel()->Ability()->SetStat(eStatType::Atk, 500, true);
  UnitMonster* t = Monster("Monster_80001", {0, 0});
  Hit(*knight, *t, "Action_Strike", eStatType::Atk);
  EXPECT_TRUE(t->IsDying());
  // The unit leaves the dictionary with the killing hit, while its object stays active for the
  // fade. Code that walks MonsterDict therefore no longer meets a unit that is still visible.
  EXPECT_TRUE(actors().MonsterDict.empty());
  EXPECT_TRUE(t->UnitView()->fading);
  // The target is dying and unlisted but can still be reached through a pointer, as a late hit
  // would reach it. Health must stay at 0.
  Hit(*knight, *t, "Action_Strike", eStatType::Atk);
  EXPECT_FLOAT_EQ(t->UnitModel()->HP(), 0) << "a dead target still passes the steps, without a second death";
  Run(0.6f);
  EXPECT_FALSE(t->gameObject().activeSelf()) << "back in the pool after the fade";
}

}  // namespace
}  // namespace qm::testing
