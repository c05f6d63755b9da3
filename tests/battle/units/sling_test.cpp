// Slides on a walled field: each kind launched into monsters and walls, the
// end walls joining at first contact, the crash limit, deaths mid-slide and
// the monster kinds.
#include "battle/units/sling_data.h"

#include <gtest/gtest.h>

#include "app/reference.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/unit_view.h"
#include "battle_fixture.h"
#include "engine/physics/collider_2d.h"

namespace qm::testing {
namespace {

class SlingTest : public BattleTest {
 protected:
  // Card_70006 ends its slide with a blast, which makes the end of a slide visible as lost health
  // on a monster far from the path.
  void ExtraRows(TableAsset& asset) override {
    asset.Row("Card_70006", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "card_key": "Character_70006", "stat_key": "Stat_70001")");
    asset.Row("Character_70006", "Character",
              R"("sling_type": "Reflect", "attack_motion_type": "Melee", "attack_action_key": "Action_Knight_Attack",)"
              R"( "sling_attack_action_key1": "Action_Knight_Sling", "sling_end_action_key": "Action_Boom")");
    asset.Row("Action_Boom", "Action",
              R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Area", "area_type": "Circle",)"
              R"( "target_mask": 4, "target_apply_type": "Attack", "radius_stat_type": "SplashEffectRange")");
  }
  // As the launch controller has it: off the hit layers, agent off, then the launch.
  UnitCharacter* Shoot(const std::string& card, Vector2 from, Vector3 pull) {
    UnitCharacter* unit = Character(card, from);
    unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
    unit->AIPath()->SetObstacleAvoidanceType(0);
    // The pull points away from the flight, as with a real sling: {4, 0, 0} sends the unit towards
    // negative x and {0, -8, 0} sends it up.
    Launch(*unit, pull);
    return unit;
  }
  // Runs until the unit's slide is over (at most `seconds`), calling `each` every frame.
  template <class F>
  void Slide(GameUnit& unit, float seconds, F each) {
    // The Ref turns empty when the unit leaves the field, so the loop stops before it or the
    // callback touches a unit that is gone.
    Ref<GameUnit> ref(&unit);
    for (int i = 0; i < int(seconds / 0.02f); ++i) {
      Frames(1);
      if (!ref) return;
      // Called before the check for the end, so the callback also sees the frame in which the
      // slide stops.
      each();
      if (!unit.UnitModel()->slingData || !unit.UnitModel()->slingData->IsShot) return;
    }
  }
};

TEST_F(SlingTest, ANormalSlideReflectsOffAWallAndRestsJustOffItsSurface) {
  UnitCharacter* knight = Shoot("Card_70001", {0, -2}, {4, 0, 0});
  float minX = 0;
  bool turned = false;
  Slide(*knight, 2, [&] {
    minX = std::min(minX, knight->position().x);
    // Launched towards negative x, the unit can only get a positive direction by reflecting. The
    // flag stays set once that has been seen.
    turned = turned || knight->UnitModel()->SlingDirection.x > 0;
  });
  EXPECT_TRUE(turned);
  // The wall's surface is at -4 and the radius is 0.5, so contact leaves the unit at -3.48. The
  // same step then moves it on by 10 * 0.02 = 0.2, and the smallest x seen after a frame is -3.28.
  EXPECT_NEAR(minX, -4 + 0.52f + 10 * 0.02f, 0.01f) << "placed radius + 0.02 off the surface, then this step's move";
  EXPECT_GT(knight->position().x, minX);
  EXPECT_EQ(knight->layer(), Reference::LAYER_MINE()) << "on its own layer once inside the band";
  EXPECT_EQ(knight->gameObject().tag(), "Character_70001") << "the slide tag is gone at the end";
}

TEST_F(SlingTest, AStopSlideRestsATenthOfASecondAfterItsFirstCrash) {
  UnitMonster* a = Monster("Monster_80001", {0, 1});
  Monster("Monster_80001", {1.5f, 1});
  UnitCharacter* knight = Shoot("Card_70002", {0, -3}, {0, -8, 0});
  float crashAt = -1, endAt = -1;
  Slide(*knight, 3, [&] {
    // The first frame with lost health marks the crash. The negative start value keeps later hits
    // from moving the time.
    if (crashAt < 0 && a->UnitModel()->HP() < 100) crashAt = float(engine.time().time);
  });
  // Slide returns in the frame in which the unit came to rest, so the clock now shows the end.
  endAt = float(engine.time().time);
  ASSERT_GT(crashAt, 0);
  EXPECT_FLOAT_EQ(a->UnitModel()->HP(), 70);
  // The slack of 0.041 is two frames of 0.02 s and a little for rounding, as both times are known
  // only to the frame.
  EXPECT_LE(endAt - crashAt, 0.1f + 0.041f);
}

TEST_F(SlingTest, APiercingSlideCrossesItsTargetsHittingEachOnceAndPushingThemAside) {
  // Placed 0.3 to the right of the path, so that there is a definite side to be pushed to.
  UnitMonster* a = Monster("Monster_80001", {0.3f, 0});
  // A second hit zone on the same monster: it counts as the same target.
  GameObject& zone = engine.world().CreateObject("Zone");
  zone.transform().SetParent(&a->transform());
  zone.transform().SetLocalPosition({0, 0.6f, 0});
  zone.SetLayer(Reference::LAYER_ENEMY());
  zone.SetTag(std::string(Reference::TAG_DAMAGE_RECEIVER));
  zone.AddComponent<CircleCollider2D>().SetRadius(0.4f);
  // Naming the monster as owner is what ties the zone to it. Body and zone then have to share one
  // hit of 30, leaving 70.
  zone.AddComponent<GameActorDamageReceiver>().Owner = a;
  UnitCharacter* knight = Shoot("Card_70003", {0, -3}, {0, -5, 0});
  float maxY = -10;
  Slide(*knight, 2, [&] { maxY = std::max(maxY, knight->position().y); });
  EXPECT_GT(maxY, 1.5f) << "it went through";
  EXPECT_FLOAT_EQ(a->UnitModel()->HP(), 70) << "one hit for body and zone";
  EXPECT_GT(a->UnitModel()->SlingDirection.x, 0.3f) << "pushed to the side it stood on";
}

TEST_F(SlingTest, APiercingCrashOnTheSameTargetCountsAgainOnlyAfterHalfASecond) {
  UnitMonster* a = Monster("Monster_80001", {0, 1});
  UnitCharacter* knight = Character("Card_70003", {0, 0});
  // The shot is started directly and the hit below is filled in by hand, so the test decides when
  // each crash happens.
  knight->OnShot();
  knight->UnitModel()->SlingDirection = {0, 1, 0};
  // The cast is unchecked and relies on Card_70003 having a piercing slide.
  auto& sling = static_cast<SlingPenetrate&>(*knight->UnitModel()->slingData);
  RaycastHit2D hit;
  hit.collider = a->Collider();
  hit.point = {0, 0.5f};
  hit.normal = {0, -1};
  Run(1);
  EXPECT_TRUE(sling.OnCrash(hit, a->layer()));
  EXPECT_FALSE(sling.OnCrash(hit, a->layer()));
  Run(0.4f);
  EXPECT_FALSE(sling.OnCrash(hit, a->layer()));
  // This is 0.6 s after the crash that counted but only 0.2 s after the last refused one, so a
  // refused crash must not restart the wait. Two counted hits of 30 leave 40.
  Run(0.2f);
  EXPECT_TRUE(sling.OnCrash(hit, a->layer()));
  EXPECT_FLOAT_EQ(a->UnitModel()->HP(), 40);
}

TEST_F(SlingTest, AKitingSlideHopsBackThreeUnitsOrToOneBeforeANearWallUntouchable) {
  struct Case {
    float from, monsterY;
    float room;  // from the crash to the bottom wall's surface, roughly
  };
  // Plenty of room: 3 back. Under 4: to 1 before the wall. Under 1: nowhere.
  for (const Case& c : {Case{-3, 2, 6}, Case{-5.2f, -3.5f, 1.4f}, Case{-5.6f, -4.6f, 0.6f}}) {
    UnitMonster* m = Monster("Monster_80001", {0, c.monsterY});
    UnitCharacter* knight = Shoot("Card_70004", {0, c.from}, {0, -8, 0});
    auto& sling = static_cast<SlingKiting&>(*knight->UnitModel()->slingData);
    float startY = 0, endY = 0;
    bool hopping = false, hopped = false, untouchable = true;
    Slide(*knight, 3, [&] {
      // isKiting is true only during the hop, so its rise and fall mark the start and the end. The
      // layer is checked in every frame between them.
      if (sling.isKiting) {
        // The hop starts where the crash left it, at the step that kites.
        if (!hopping) startY = knight->position().y;
        hopping = true;
        untouchable = untouchable && knight->layer() == Reference::LAYER_IGNORERAYCAST();
      } else if (hopping && !hopped) {
        hopped = true;
        endY = knight->position().y;
      }
    });
    ASSERT_TRUE(hopped) << c.from;
    EXPECT_TRUE(untouchable) << c.from;
    float wall = -6;
    float room = startY - wall;
    // The hop is 3 units, or less if that would end within 1 unit of the wall, and not below zero.
    // Room for 6 gives 3, room for 1.4 gives 0.4 and room for 0.6 gives none.
    float expected = startY - std::max(0.f, std::min(3.f, room - 1));
    EXPECT_NEAR(endY, expected, 0.1f) << c.from << " from " << startY;
    EXPECT_LE(endY, startY + 0.01f) << "never forward";
    EXPECT_FLOAT_EQ(m->UnitModel()->HP(), 70) << "one crash: untouchable while hopping";
    // Both leave, so that the next case starts without the units of this one.
    m->OnExit();
    knight->OnExit();
  }
}

TEST_F(SlingTest, ThePlayersSlidePassesItsBottomWallUntilItFirstTouchesSomething) {
  // The start at -7.2 lies outside the bottom wall at -6, so the unit has to pass that wall to get
  // onto the field.
  UnitCharacter* knight = Shoot("Card_70001", {0, -7.2f}, {0, -14, 0});
  // Lengthened after the launch, since the launch comes first in Shoot, to leave time for the way
  // up and back down.
  knight->UnitModel()->SlingMoveDuration = 3;
  float minAfterTop = 10;
  bool touchedTop = false;
  Slide(*knight, 3, [&] {
    // The unit flies up at first, so a downward direction means it has already touched something.
    // Only positions from then on count.
    if (knight->UnitModel()->SlingDirection.y < 0) touchedTop = true;
    if (touchedTop) minAfterTop = std::min(minAfterTop, knight->position().y);
  });
  EXPECT_TRUE(touchedTop) << "it crossed the bottom wall and came back from the top";
  EXPECT_GE(minAfterTop, -6 + 0.5f - 0.01f) << "then the bottom wall reflects it";
}

TEST_F(SlingTest, AtTheCrashLimitAHitOnATargetCutsTheSlideToAThirdOfASecond) {
  UnitMonster* m = Monster("Monster_80001", {0, 1});
  UnitCharacter* knight = Shoot("Card_70001", {0, -3}, {0, -8, 0});
  // Set directly to bring the slide to its limit without a hundred real crashes.
  knight->UnitModel()->slingData->crashCount = 100;
  float left = 5;
  Slide(*knight, 2, [&] {
    // The value 5 means not yet read, so only the first frame after the hit is taken. Without a
    // hit it would stay 5 and fail the upper bound.
    if (m->UnitModel()->HP() < 100 && left == 5) left = knight->UnitModel()->SlingMoveDuration;
  });
  EXPECT_LE(left, 0.3f);
  EXPECT_GT(left, 0.2f);
}

TEST_F(SlingTest, ADeathMidSlideEndsItWithoutTheSlideEndAndALiveEndRunsIt) {
  for (bool dies : {true, false}) {
    // About 9.4 units from the knight's start, well within the blast of 20 set below but away from
    // its upward path. Its health drops to 80 only if the blast at the slide's end ran.
    UnitMonster* witness = Monster("Monster_80001", {3, 5});
    UnitCharacter* knight = Shoot("Card_70006", {-2, -3}, {0, -2, 0});
    knight->UnitModel()->Ability()->SetStat(eStatType::SplashEffectRange, 20, true);
    // A few frames first, so that the death falls in the middle of the slide.
    Frames(3);
    if (dies) knight->OnDamage(1000, eDamageFlags::Normal);
    Run(1.5f);
    EXPECT_FLOAT_EQ(witness->UnitModel()->HP(), dies ? 100 : 80) << dies;
    witness->OnExit();
    knight->OnExit();
  }
}

TEST_F(SlingTest, TheLastZeroSpeedCastStillPushesAUnitOutOfAWall) {
  // At -3.8 with radius 0.5 the unit reaches 0.3 into the wall at -4. There is no pull and so no
  // motion, and only the push out of the wall can bring it to -3.48.
  UnitCharacter* knight = Shoot("Card_70001", {-3.8f, 0}, {0, 0, 0});
  Slide(*knight, 1, [] {});
  EXPECT_NEAR(knight->position().x, -4 + 0.52f, 0.01f);
}

TEST_F(SlingTest, ThrownMonstersStopOnTheirTargetOrPierceIt) {
  UnitCharacter* knight = Character("Card_70001", {0, -1});
  // Put on its own side's layer so that the thrown monsters can hit it; Shoot's units start on the
  // layer that raycasts ignore.
  knight->SetLayer(Reference::LAYER_MINE());
  for (const char* key : {"Monster_80001", "Monster_80002"}) {
    UnitMonster* m = Monster(key, {0, 3});
    // Marked as shot and given its velocity before the behaviour starts, so that it starts out
    // sliding. The velocity is given like a pull: {0, 6, 0} sends the monster down.
    m->UnitModel()->slingData->IsShot = true;
    m->SetSlingVelocity({0, 6, 0});
    m->OnStartBehaviour();
    float minY = 10;
    Slide(*m, 2, [&] { minY = std::min(minY, m->position().y); });
    bool pierces = std::string(key) == "Monster_80002";
    // The knight stands at -1. The piercing kind has to get below -1.5, past its centre, while the
    // other must stay above -1.2.
    if (pierces) {
      EXPECT_LT(minY, -1.5f) << key;
    }
    else EXPECT_GT(minY, -1.2f) << key;
    EXPECT_FALSE(m->UnitModel()->slingData->IsRotate());
    m->OnExit();
  }
}

}  // namespace
}  // namespace qm::testing
