// Target queries and offence: single targets, areas, fans, boxes, the count
// limit, once per target, and the self and tag rule.
#include "battle/units/combat.h"

#include <gtest/gtest.h>

#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/affect_data.h"
#include "battle/units/base_action.h"
#include "battle_fixture.h"
#include "engine/physics/collider_2d.h"

namespace qm::testing {
namespace {

// A caster stands at the origin with attack 1, so the health a target lacks is the number of times
// it was hit. Hit runs a whole action and gives the count of targets that took it; Affect builds
// the input for asking Combat directly, with no harm done.
class CombatTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    // The shared fields end with a comma, so extra must hold at least one field and no comma at
    // its end.
    auto area = [&](const std::string& key, const std::string& extra) {
      asset.Row(key, "Action",
                R"("action_type": "Melee", "invoke_type": "Instant", "target_mask": 4, "target_apply_type": "Attack", )" +
                    extra);
    };
    // The action rows name stats instead of sizes, so a test changes a shape by setting a stat:
    // here SplashEffectRange is the radius, BulletRange the angle of the fan and EffectApplyCount
    // the limit.
    area("Action_Circle", R"("hit_type": "Area", "area_type": "Circle", "radius_stat_type": "SplashEffectRange",)"
                          R"( "angle_radius_stat_type": "BulletRange", "count_limit_stat_type": "EffectApplyCount")");
    area("Action_Box", R"("hit_type": "Area", "area_type": "Box", "width_stat_type": "SplashEffectWidth",)"
                       R"( "height_stat_type": "SplashEffectHeight")");
    area("Action_Screen", R"("hit_type": "Screen")");
    area("Action_Near", R"("hit_type": "Target", "area_type": "Circle", "radius_stat_type": "SplashEffectRange")");
    area("Action_SelfRadius", R"("hit_type": "Area", "area_type": "Circle")");
    asset.Row("Monster_80009", "Monster",
              R"("sling_type": "Stop", "stat_key": "Stat_80001", "dead_action_key": "Action_Grunt_Attack")");
    // A character that strikes back at whoever stands near when it is hit.
    asset.Row("Card_70009", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "card_key": "Character_70009", "stat_key": "Stat_70001")");
    asset.Row("Character_70009", "Character", R"("sling_type": "Reflect", "hit_action_key": "Action_Echo")");
    asset.Row("Action_Echo", "Action",
              R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Area", "area_type": "Circle",)"
              R"( "target_mask": 4, "target_apply_type": "Attack", "radius_stat_type": "SplashEffectRange")");
  }
  // The base comes first because the caster is cloned from its tables and pools. The caster then
  // moves to the player's layer, apart from the monsters the tests place as targets.
  void SetUp() override {
    BattleTest::SetUp();
    caster = Monster("Monster_80001", {0, 0});
    caster->SetLayer(Reference::LAYER_MINE());
    // This is the caster's own ability data, shared and not copied. Tests set a stat first and
    // build the affect after it, so the affect sees the new value.
    stats = caster->UnitModel()->GetActorData()->Ability;
    stats->SetStat(eStatType::Atk, 1, true);
    stats->SetStat(eStatType::SplashEffectRange, 3, true);
  }
  AffectData Affect(const std::string& key) {
    AffectData affect(caster, key, stats, eStatType::Atk);
    affect.teamType = eTeamType::Mine;
    return affect;
  }
  // The action shares the affect and adds to its count. The count can be read straight after the
  // call, since the rows used here are Instant.
  int Hit(const std::string& key, Vector3 aim) {
    auto affect = std::make_shared<AffectData>(Affect(key));
    affect->teamType = eTeamType::Mine;
    BaseAction::CreateAction(affect, caster->transform(), aim);
    return affect->count;
  }
  UnitMonster* caster = nullptr;
  std::shared_ptr<AbilityData> stats;
};

// The aim at x = -1.2 is 0.2 from b and 2.2 from a, both within the radius of 3, so nearness alone
// picks b.
TEST_F(CombatTest, TheScreenReachesNothingAndASingleTargetIsTheOneNearestTheAim) {
  UnitMonster* a = Monster("Monster_80001", {1, 0});
  UnitMonster* b = Monster("Monster_80001", {-1, 0});
  EXPECT_EQ(Hit("Action_Screen", {}), 0);
  EXPECT_EQ(Hit("Action_Near", {-1.2f, 0, 0}), 1);
  EXPECT_FLOAT_EQ(b->UnitModel()->HP(), 99);
  EXPECT_FLOAT_EQ(a->UnitModel()->HP(), 100);
  // From {5, 5} the closer monster is about 6.4 away and out of reach. A circle about the caster
  // would have found both.
  AffectData near = Affect("Action_Near");
  EXPECT_TRUE(Combat::GetTargets(near, {5, 5, 0}).empty()) << "a Target row's circle lies about the aim";
}

// A limit of 2.9 counts as 2, while 0 and -1 mean no limit, so all four are hit. The monsters
// stand in a row at growing distance, which makes it plain who is served first.
TEST_F(CombatTest, TheCountLimitIsTruncatedAndOnlyTargetsThatTookTheHitUseItUp) {
  std::vector<UnitMonster*> row;
  row.push_back(Monster("Monster_80009", {0.5f, 0}));
  for (float x : {1.0f, 1.5f, 2.0f}) row.push_back(Monster("Monster_80001", {x, 0}));
  struct Case {
    float limit;
    int hits;
  };
  for (const Case& c : {Case{2.9f, 2}, Case{0, 4}, Case{-1, 4}}) {
    stats->SetStat(eStatType::EffectApplyCount, c.limit, true);
    EXPECT_EQ(Hit("Action_Circle", {1, 0, 0}), c.hits) << c.limit;
  }
  // The first in the query is dead and takes only its own death action: it
  // refuses, and the limit of 2 goes on to the next two.
  row[0]->UnitModel()->SetHP(0);
  stats->SetStat(eStatType::EffectApplyCount, 2, true);
  EXPECT_EQ(Hit("Action_Circle", {1, 0, 0}), 2);
  // The health adds up the four runs: this one was hit in each of them, 100 - 4 = 96. The next
  // missed the first run, and the last also missed the fourth.
  EXPECT_FLOAT_EQ(row[1]->UnitModel()->HP(), 96);
  EXPECT_FLOAT_EQ(row[2]->UnitModel()->HP(), 97);
  EXPECT_FLOAT_EQ(row[3]->UnitModel()->HP(), 98);
}

// A fan of 90 reaches 45 degrees to either side of the aim: {2, 1.9} lies at about 43.5 and is in,
// {2, 2.1} at about 46.4 and is out, although its body overlaps the edge. It is the unit's
// position that counts.
TEST_F(CombatTest, AFanOfNinetyIsNinetyDegreesWideAboutTheAim) {
  stats->SetStat(eStatType::SplashEffectRange, 3, true);
  struct Case {
    Vector2 at;
    bool inside;
  };
  // At 180 the edge of the half plane ({0, 2}) is inside.
  const Case cases[] = {{{2, 0}, true}, {{2, 1.9f}, true}, {{2, 2.1f}, false}, {{0, 2}, false}, {{-2, 0}, false}};
  std::vector<std::pair<UnitMonster*, bool>> placed;
  for (const Case& c : cases) placed.emplace_back(Monster("Monster_80001", c.at), c.inside);
  // Angles of 360 and 0 both give the full circle and all five; 180 loses just the unit behind the
  // caster. That one is 5 from the aim, so the circle of 3 lies about the caster, who is not
  // counted.
  for (const auto& [angle, expected] : {std::pair{90.f, 2}, {360.f, 5}, {0.f, 5}, {180.f, 4}}) {
    stats->SetStat(eStatType::BulletRange, angle, true);
    AffectData fan = Affect("Action_Circle");
    EXPECT_EQ(int(Combat::GetTargets(fan, {3, 0, 0}).size()), expected) << angle;
  }
  stats->SetStat(eStatType::BulletRange, 90, true);
  AffectData fan = Affect("Action_Circle");
  auto found = Combat::GetTargets(fan, {3, 0, 0});
  // The count of 2 could hide two wrong units, so the fan of 90 is checked again unit by unit.
  for (const auto& [unit, inside] : placed) {
    bool got = std::find(found.begin(), found.end(), unit->Collider()) != found.end();
    EXPECT_EQ(got, inside) << unit->position().x << "," << unit->position().y;
  }
}

// The 4 by 1 box reaches 2 sideways and 0.5 up, so it holds the unit at {1.5, 0}; the one at {0,
// 1.5} comes down no lower than y = 1.
TEST_F(CombatTest, ABoxAndARadiusFromTheBodyWhenTheRowNamesNone) {
  Monster("Monster_80001", {1.5f, 0});
  Monster("Monster_80001", {0, 1.5f});
  stats->SetStat(eStatType::SplashEffectWidth, 4, true);
  stats->SetStat(eStatType::SplashEffectHeight, 1, true);
  AffectData box = Affect("Action_Box");
  EXPECT_EQ(Combat::GetTargets(box, {}).size(), 1u);
  // The Grunt's attack range of 1 is cleared so that it adds no reach. The bodies' near edges are
  // at 1.5 - 0.5 = 1, just inside a radius of 1.1.
  stats->SetStat(eStatType::AtkRange, 0, true);
  stats->SetStat(eStatType::Radius, 1.1f, true);
  AffectData body = Affect("Action_SelfRadius");
  EXPECT_EQ(Combat::GetTargets(body, {}).size(), 2u) << "radius 1.1 reaches both bodies of radius 0.5";
}

// The target has its body and a zone that names it as Owner, both in the circle. It must lose 1
// health and not 2, and the count of 2 stands for the target and the other monster.
TEST_F(CombatTest, AnActorWithTwoCollidersIsOffendedOnceEvenWhenItsDamageStepOffendsInTurn) {
  UnitCharacter* target = Character("Card_70009", {1, 0}, eTeamType::Enemy);
  target->SetLayer(Reference::LAYER_ENEMY());
  // This gives the echo its radius. The caster stands 1 away, within 3, and so takes the target's
  // attack of 20 while its own action is still going through its targets.
  target->UnitModel()->Ability()->SetStat(eStatType::SplashEffectRange, 3, true);
  GameObject& zone = engine.world().CreateObject("Zone");
  zone.transform().SetParent(&target->transform());
  zone.transform().SetLocalPosition({0.3f, 0, 0});
  zone.SetLayer(Reference::LAYER_ENEMY());
  zone.SetTag(std::string(Reference::TAG_DAMAGE_RECEIVER));
  zone.AddComponent<CircleCollider2D>().SetRadius(0.4f);
  zone.AddComponent<GameActorDamageReceiver>().Owner = target;
  UnitMonster* other = Monster("Monster_80001", {-1, 0});
  EXPECT_EQ(Hit("Action_Circle", {1, 0, 0}), 2);
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), 199) << "its own hit reaction offended in the middle of the walk";
  EXPECT_FLOAT_EQ(other->UnitModel()->HP(), 99);
  EXPECT_FLOAT_EQ(caster->UnitModel()->HP(), 80) << "the echo: 20 attack";
}

// The same collider, the slider's, is tested throughout while the actor, its tag and the detail
// change. The first table has the slider tagged SlingShot, the second has it back as an ordinary
// unit.
TEST_F(CombatTest, SlidingUnitsAreTargetsOnlyOfSlidingUnitsOnAnotherLayerOrOfThemselvesUnderSelf) {
  UnitMonster* slider = Monster("Monster_80001", {1, 0});
  UnitMonster* other = Monster("Monster_80001", {2, 0});
  Collider2D& col = *slider->Collider();
  slider->gameObject().SetTag("SlingShot");
  struct Case {
    eTargetDetailType detail;
    GameUnit* actor;
    std::string actorTag;
    bool can;
  };
  const Case cases[] = {
      {eTargetDetailType::None, other, "Monster_80001", false},
      {eTargetDetailType::None, caster, "SlingShot", true},   // another layer
      {eTargetDetailType::None, other, "SlingShot", false},   // same layer
      {eTargetDetailType::Self, slider, "SlingShot", true},
      {eTargetDetailType::Self, caster, "SlingShot", false},
  };
  for (const Case& c : cases) {
    // The tag goes on before the query, as the rule reads it from the actor's object. When the
    // actor is the slider itself, this leaves the slider tagged as it was.
    c.actor->gameObject().SetTag(c.actorTag);
    EXPECT_EQ(Combat::CanCollider(c.detail, &c.actor->transform(), col), c.can) << int(c.detail) << c.actorTag;
  }
  slider->gameObject().SetTag("Grunt");
  other->gameObject().SetTag("Grunt");
  caster->gameObject().SetTag("Knight");
  // These cases leave actorTag empty because the loop below sets no tags; the three lines above
  // did. SelfEqual wants the same tag, Grunt with Grunt, and SelfEqualIgnore a different one. The
  // value 9 is no known detail and is refused.
  const Case plain[] = {
      {eTargetDetailType::None, slider, "", false},       {eTargetDetailType::SelfIgnore, other, "", true},
      {eTargetDetailType::Self, slider, "", true},        {eTargetDetailType::SelfEqual, other, "", true},
      {eTargetDetailType::SelfEqual, caster, "", false},  {eTargetDetailType::SelfEqualIgnore, caster, "", true},
      {eTargetDetailType(9), caster, "", false},
  };
  for (const Case& c : plain)
    EXPECT_EQ(Combat::CanCollider(c.detail, &c.actor->transform(), col), c.can) << int(c.detail);
}

// The pool gives back the same address, so a plain pointer could not tell the old master from the
// new unit. The affect's handle can, and reads null, so a late hit is not credited to the unit
// that took the object over.
TEST_F(CombatTest, AnAffectsMasterReadsGoneOnceItsPooledObjectIsReused) {
  UnitMonster* master = Monster("Monster_80001", {3, 3});
  AffectData affect(master, "Action_Circle", master->UnitModel()->GetActorData()->Ability, eStatType::Atk);
  EXPECT_EQ(affect.master.Get(), master);
  master->OnExit();
  UnitMonster* next = Monster("Monster_80001", {3, 3});
  EXPECT_EQ(next, master) << "the pool hands the same object out again";
  EXPECT_EQ(affect.master.Get(), nullptr);
}

}  // namespace
}  // namespace qm::testing
