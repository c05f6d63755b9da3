// The character and the monster: slide kinds by row, runes at their moments,
// base fallbacks, special intervals and avoidance priorities.
#include <gtest/gtest.h>

#include "battle/units/sling_data.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "battle_fixture.h"
#include "foundation/event_message.h"
#include "stand_in_boss.h"

namespace qm::testing {
namespace {

class UnitKindsTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    // The value is pasted into the JSON as it stands, so it has to be text that reads as a number.
    auto rune = [&](const std::string& key, const std::string& value, int sort) {
      asset.Row(key, "Rune", R"("default_value": )" + value +
                                 R"(, "incrace_value": 0, "unlock_artifact_level": 1, "sort_index": )" +
                                 std::to_string(sort));
    };
    rune("Rune_CharacterCountToAtkSpeed", "0.5", 30);
    rune("Rune_MonsterCountToAtk", "0.25", 31);
    rune("Rune_CharacterHPToAtk", "0.2", 32);
    rune("Rune_CharacterSlingDamageCountToHP", "0.1", 33);
    // The four monsters share their stats and action and differ in slide type and monster type, so
    // a difference between them in the tests comes from those two columns. One row leaves the
    // slide type empty.
    for (const auto& [key, sling, type] :
         {std::tuple{"Monster_80030", "Reflect", "Rush"}, {"Monster_80031", "Kiting", "SpecialRush"},
          {"Monster_80032", "", "Range"}, {"Monster_80033", "Penetrate", "Melee"}})
      asset.Row(key, "Monster",
                std::string(R"("stat_key": "Stat_80001", "action_key": "Action_Grunt_Attack", "sling_type": ")") + sling +
                    R"(", "monster_type": ")" + type + R"(")");
    asset.Row("Card_70010", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "card_key": "Character_70010", "stat_key": "Stat_70001")");
    // This row names no slide type, which lets the test see that a character without one gets the
    // normal slide.
    asset.Row("Character_70010", "Character", R"("attack_action_key": "Action_Knight_Attack")");
  }
};

TEST_F(UnitKindsTest, EachRowGetsItsSlideKind) {
  struct Case {
    std::string card;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    bool (*is)(SlingData*);
  };
  auto normal = [](SlingData* s) { return dynamic_cast<SlingNormal*>(s) != nullptr; };
  // The second cast keeps the monsters' own variant from passing as the character's stop slide.
  auto stop = [](SlingData* s) { return dynamic_cast<SlingStop*>(s) != nullptr && !dynamic_cast<SlingStop_Monster*>(s); };
  auto pierce = [](SlingData* s) { return dynamic_cast<SlingPenetrate*>(s) != nullptr; };
  auto kite = [](SlingData* s) { return dynamic_cast<SlingKiting*>(s) != nullptr; };
  for (const Case& c : {Case{"Card_70001", normal}, Case{"Card_70002", stop}, Case{"Card_70003", pierce},
                        Case{"Card_70004", kite}, Case{"Card_70010", normal}})
    EXPECT_TRUE(c.is(Character(c.card, {0, 0})->UnitModel()->slingData.get())) << c.card;
  // Only the Penetrate row gets a penetrating slide. Reflect, Kiting and the empty type all end up
  // with the monsters' stop slide.
  for (const auto& [key, penetrates] : {std::pair{"Monster_80030", false}, {"Monster_80031", false},
                                        {"Monster_80032", false}, {"Monster_80033", true}, {"Monster_80001", false}}) {
    SlingData* s = Monster(key, {0, 2})->UnitModel()->slingData.get();
    EXPECT_EQ(dynamic_cast<SlingPenetrate_Monster*>(s) != nullptr, penetrates) << key;
    EXPECT_EQ(dynamic_cast<SlingStop_Monster*>(s) != nullptr, !penetrates) << key;
  }
}

TEST_F(UnitKindsTest, RushMonstersGiveWayLessAndSpecialIntervalsStayWithinTheirBounds) {
  struct Case {
    const char* key;
    int priority;
  };
  // Both Rush and SpecialRush get 49, and the Range monster 50.
  for (const Case& c : {Case{"Monster_80030", 49}, Case{"Monster_80031", 49}, Case{"Monster_80032", 50}})
    EXPECT_EQ(Monster(c.key, {0, 2})->UnitModel()->AvoidancePriorlity(), c.priority) << c.key;
  UnitMonster* grunt = Monster("Monster_80001", {0, 2});
  auto& model = static_cast<UnitMonsterModel&>(*grunt->UnitModel());
  // The interval may land anywhere from 4 to 6, both ends included, so one reset would prove
  // little. Each reset must also put the elapsed time back to 0.
  for (int i = 0; i < 50; ++i) {
    model.ResetSpecialAttackInterval();
    EXPECT_GE(model.AttackInterval(), 4);
    EXPECT_LE(model.AttackInterval(), 6);
    EXPECT_EQ(model.SpecialIntervalTime, 0);
  }
}

TEST_F(UnitKindsTest, TheCountRunesFollowTheFieldAndBothWaysBack) {
  Own(game().GetArtifactData("Rune_CharacterCountToAtkSpeed"), 1);
  Own(game().GetArtifactData("Rune_MonsterCountToAtk"), 1);
  // Owning two artifacts also brings the collection's attack rate: the base.
  const float base = 20 * 1.02f;
  std::vector<UnitCharacter*> knights;
  for (float x : {-2.f, 0.f, 2.f}) {
    knights.push_back(Character("Card_70001", {x, -3}));
    knights.back()->OnShot();
  }
  // The first two knights were shot before the count reached three, so the bonus has to reach
  // units already on the field and not just the one that completes the count. It is read from the
  // Atk stat, whatever the rune's key says.
  for (UnitCharacter* k : knights)
    EXPECT_FLOAT_EQ(k->UnitModel()->Ability()->GetStat(eStatType::Atk), base * 1.5f) << "the third gives every one +50 %";
  // Two knights are left, below the count, so the bonus must be taken off the survivors again.
  knights[0]->OnDie();
  for (UnitCharacter* k : {knights[1], knights[2]})
    EXPECT_FLOAT_EQ(k->UnitModel()->Ability()->GetStat(eStatType::Atk), base) << "one died: gone from all";
  std::vector<UnitMonster*> grunts;
  // The character rune is inactive with two knights, so the 25 % measured here comes from the
  // monsters alone.
  for (float x : {-2.f, 0.f, 2.f}) grunts.push_back(Monster("Monster_80001", {x, 3}));
  EXPECT_FLOAT_EQ(knights[1]->UnitModel()->Ability()->GetStat(eStatType::Atk), base * 1.25f) << "three monsters";
  grunts[0]->OnDie();
  EXPECT_FLOAT_EQ(knights[1]->UnitModel()->Ability()->GetStat(eStatType::Atk), base) << "two: removed";
}

TEST_F(UnitKindsTest, TheHealthRuneAppliesFromHalfHealthDownAndSlideHitsRaiseHealth) {
  Own(game().GetArtifactData("Rune_CharacterHPToAtk"), 1);
  Own(game().GetArtifactData("Rune_CharacterSlingDamageCountToHP"), 1);
  UnitCharacter* knight = Character("Card_70001", {0, -3});
  UnitCharacterModel& model = *knight->Model();
  const float base = model.Ability()->GetStat(eStatType::Atk);
  // The knight has 200 health. 99 damage leaves 101, just over half, and the rune stays off. One
  // more leaves 100, where it switches on, and healing 1 point switches it off again.
  model.OnDamage(99);
  EXPECT_FLOAT_EQ(model.Ability()->GetStat(eStatType::Atk), base);
  model.OnDamage(1);
  EXPECT_FLOAT_EQ(model.Ability()->GetStat(eStatType::Atk), base * 1.2f) << "exactly half";
  model.OnAddHP(1);
  EXPECT_FLOAT_EQ(model.Ability()->GetStat(eStatType::Atk), base);
  knight->OnShot();
  // A maximum of 100 keeps the sums round, and 80 health stays above half, clear of the other
  // rune.
  model.Ability()->SetStatMax(eStatType::Hp, 100);
  model.SetHP(80);
  // The count is written by hand in place of two real slide hits. At 0.1 a hit the end of the
  // slide raises the maximum by 20 %, from 100 to 120. Current health grows by the same rate, from
  // 80 to 96, so the knight keeps its 80 % share.
  model.slingData->crashCount = 2;
  MessageHandle end = EventMessageManager::CreateMessage("OnUnitSlingEnd");
  knight->OnEvent(*end, true);
  EXPECT_FLOAT_EQ(model.HPMAX(), 120);
  EXPECT_FLOAT_EQ(model.HP(), 96);
}

TEST_F(UnitKindsTest, WithNothingInSightUnitsFallBackToTheOpposingBase) {
  StandInBoss& castle = MakeStandInBoss(engine, "MineBoss", {0, -5.5f}, {8, 1}, 1000);
  StandInBoss& portal = MakeStandInBoss(engine, "EnemyBoss", {0, 5.5f}, {2, 1}, 1000);
  actors().SetCastleActor(&castle, eTeamType::Mine);
  actors().PortalActor = &portal;
  UnitMonster* grunt = Monster("Monster_80001", {2, 4});
  // With a sight of 1 the castle, more than 8 units below, is out of view, so only the fallback
  // can supply it.
  grunt->UnitModel()->Ability()->SetStat(eStatType::Sight, 1, false);
  grunt->ReflashTarget(eActionActuationType::Attack);
  EXPECT_EQ(grunt->Target.Get(), &castle) << "the castle below, beyond its sight";
  UnitMonster* aside = Monster("Monster_80001", {3.9f, 0});
  aside->UnitModel()->Ability()->SetStat(eStatType::Sight, 1, false);
  // Only the reference is cleared; the castle object is still in the world, and the lines further
  // down still use it. The fallback therefore has to go through CastleActor, and without it the
  // monster ends up with no target.
  actors().CastleActor.Reset();
  aside->ReflashTarget(eActionActuationType::Attack);
  EXPECT_EQ(aside->Target.Get(), nullptr);
  // The knight stands at x -3, to the side of the portal's box, which spans -1 to 1, so the
  // fallback does not need the base to be straight ahead.
  UnitCharacter* knight = Character("Card_70001", {-3, -3});
  knight->UnitModel()->Ability()->SetStat(eStatType::Sight, 1, false);
  knight->ReflashTarget(eActionActuationType::Attack);
  EXPECT_EQ(knight->Target.Get(), &portal);
  castle.ActorModel()->SetHP(0);
  portal.ActorModel()->SetHP(0);
  knight->ReflashTarget(eActionActuationType::Attack);
  EXPECT_EQ(knight->Target.Get(), &portal) << "a dead base has an Hp stat of 0 but no death: still alive";
}

}  // namespace
}  // namespace qm::testing
