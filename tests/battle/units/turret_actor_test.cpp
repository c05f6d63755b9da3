// Turrets: the target chosen in the search box by priority floor and
// distance, in both collider orders; ghosts never; the arm's angle and
// facing; the draw order; firing only at a living target; a pooled view
// that was mirrored comes back plain; and the graph firing on its own.
#include <gtest/gtest.h>

#include <cmath>

#include "bases_fixture.h"

namespace qm::testing {
namespace {

// Unit() places its monsters relative to this point, so moving it moves the monsters with the
// turret.
constexpr Vector2 kTurretAt{0, -4};

class TurretActorTest : public BasesTest {
 protected:
  // A monster `distance` from the turret, `degrees` off straight ahead.
  UnitMonster* Unit(float distance, float degrees, float priority = 0, bool ghost = false) {
    // Zero degrees is straight up the y axis and positive degrees lean towards positive x. A
    // distance of 3 at 30 degrees lands 1.5 to the right and about 2.6 above the turret.
    float rad = degrees * 3.14159265f / 180;
    UnitMonster* unit = Monster("Monster_80001", {kTurretAt.x + distance * std::sin(rad),
                                                  kTurretAt.y + distance * std::cos(rad)});
    EXPECT_NE(unit, nullptr);
    AbilityData* ability = unit->UnitModel()->Ability();
    ability->SetStat(eStatType::AggroPriority, priority, true);
    if (ghost) ability->SetStat(eStatType::Ghost, 1, true);
    return unit;
  }
  // The z angle may come back negative, and -90 and 270 are the same turn. Adding 360 before the
  // remainder folds both to 270, so the tests can compare against one number.
  float ArmAngle(TurretActor& turret) {
    float z = turret.View->SpriteRendererArm->transform().eulerAngles().z;
    return std::fmod(z + 360.f, 360.f);
  }
};

TEST_F(TurretActorTest, TheTargetIsTheNearestAboveARisingPriorityFloorInColliderOrder) {
  struct UnitSpec {
    float distance, degrees, priority;
    bool ghost;
  };
  // A row with an expected index of -1 wants an empty target, not the one the turret held before.
  struct Case {
    const char* what;
    std::vector<UnitSpec> units;  // in creation order, which is the query's order
    int expected;                 // index into units, -1 for none
  };
  // The second and third rows hold the same two monsters in opposite order, and the one created
  // first wins both times. With A first, B's priority of 5 doesn't make up for its distance of 3
  // against 1. With B first, A's distance of 1 doesn't make up for its priority of 0 against 5.
  const Case cases[] = {
      {"the nearer of two equals", {{3, -30, 0, false}, {2, 30, 0, false}}, 1},
      {"A near then B higher but farther", {{1, -30, 0, false}, {3, 30, 5, false}}, 0},
      // B is taken first, then A falls below the raised floor.
      {"B higher then A lower and nearer", {{3, 30, 5, false}, {1, -30, 0, false}}, 0},
      {"a nearer ghost is never taken", {{1, 0, 9, true}, {3, 30, 0, false}}, 1},
      {"only ghosts", {{1, 0, 0, true}, {2, 30, 0, true}}, -1},
      {"nobody in the box", {{9, 0, 0, false}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TurretActor& turret = MakeTurret(eTeamType::Mine, kTurretAt);
    std::vector<UnitMonster*> units;
    for (const UnitSpec& u : c.units) units.push_back(Unit(u.distance, u.degrees, u.priority, u.ghost));
    // The turret starts out with a target far up the field, at the same height as the monster of
    // the last row, which counts as outside the box. A search that finds nobody must clear it, so
    // a search that merely left the old target alone would fail the two rows that expect none.
    UnitMonster* previous = Monster("Monster_80001", {3.5f, 5});
    turret.Target = previous;
    turret.ReflashTarget(eActionActuationType::Attack);
    GameActor* expected = c.expected < 0 ? nullptr : units[size_t(c.expected)];
    EXPECT_EQ(turret.Target.Get(), expected);
    // The next row builds its turret on the same spot, so this one and its monsters have to leave
    // first or they would take part in the next search.
    turret.OnExit();
    actors().ClearMonster();
  }
}

TEST_F(TurretActorTest, WithoutARowForTheAskedActuationTheTargetStays) {
  TurretActor& turret = MakeTurret(eTeamType::Mine, kTurretAt);
  UnitMonster* kept = Unit(2, 0);
  turret.Target = kept;
  // This monster is nearer than the kept one, 1 against 2, so a search that ran anyway would
  // switch to it.
  Unit(1, 20);
  turret.ReflashTarget(eActionActuationType::SpecialAttack);
  EXPECT_EQ(turret.Target.Get(), kept);
}

TEST_F(TurretActorTest, TheArmIsMeasuredFromTheWayTheTurretFacesAndTheMirrorFollowsTheFacing) {
  TurretActor& turret = MakeTurret(eTeamType::Mine, kTurretAt);
  EXPECT_EQ(turret.View->transform().localScale(), (Vector3{1, 1, 1}));
  EXPECT_NEAR(turret.View->ShotPoint().x, 0.7f, 1e-4f) << "the arm's muzzle, on the side faced";
  EXPECT_NEAR(turret.View->ShotPoint().y, 0.1f, 1e-4f);
  // The target stands straight above. Seen from (1, 0, 0) that is a quarter turn forward, 90, and
  // seen from (-1, 0, 0) a quarter turn back, -90, which ArmAngle reports as 270.
  UnitMonster* above = Unit(2, 0);
  turret.View->UpdateTarget(*above);
  EXPECT_NEAR(ArmAngle(turret), 90, 0.01f) << "facing left, measured from (1, 0, 0)";

  turret.SetFlip({1, 0, 0});
  EXPECT_TRUE(turret.Model()->IsFlipX);
  EXPECT_EQ(turret.View->transform().localScale(), (Vector3{-1, 1, 1}));
  turret.View->UpdateTarget(*above);
  EXPECT_NEAR(ArmAngle(turret), 270, 0.01f) << "facing right, measured from (-1, 0, 0)";
  // The muzzle follows the mirrored scale, so its x changes sign with the facing.
  EXPECT_LT(turret.View->ShotPoint().x, 0.f);

  turret.SetFlip({-1, 0, 0});
  EXPECT_EQ(turret.View->transform().localScale(), (Vector3{1, 1, 1})) << "a turn back unmirrors";
}

TEST_F(TurretActorTest, APooledViewMirroredOnceComesBackPlainForATurretFacingLeft) {
  TurretActor& right = MakeTurret(eTeamType::Mine, kTurretAt);
  right.SetFlip({1, 0, 0});
  TurretActorView* view = right.View.Get();
  ASSERT_EQ(view->transform().localScale().x, -1);
  // Leaving hands the view back while it is still mirrored, which is the state the next turret has
  // to cope with.
  right.OnExit();
  EXPECT_EQ(Spawned("TurretView"), 0);
  EXPECT_TRUE(actors().TurretDict.empty()) << "only the field's turrets stay filed";
  TurretActor& left = MakeTurret(eTeamType::Mine, kTurretAt);
  left.SetFlip({-1, 0, 0});
  ASSERT_EQ(left.View.Get(), view) << "the same pooled view";
  EXPECT_EQ(view->transform().localScale(), (Vector3{1, 1, 1}));
  // The left turret still holds the first view here, so this checks a turret that was not given a
  // SetFlip call.
  TurretActor& other = MakeTurret(eTeamType::Mine, {3, -4});
  EXPECT_EQ(other.View->transform().localScale(), (Vector3{1, 1, 1})) << "a new turret faces left, plain";
}

TEST_F(TurretActorTest, TheArmDrawsFiveOverTheBodyBothAHundredOverTheirRow) {
  TurretActor& turret = MakeTurret(eTeamType::Mine, kTurretAt);
  // The row's 150 plus 100 gives the body 250, and 5 more gives the arm 255.
  turret.View->OnSortOrder(150);
  EXPECT_EQ(turret.View->SpriteRendererBody->sortingOrder(), 250);
  EXPECT_EQ(turret.View->SpriteRendererArm->sortingOrder(), 255);
  EXPECT_EQ(turret.View->SpriteRendererBody->sprite(), CatalogueSprite("Turret_Body"));
  EXPECT_EQ(turret.View->SpriteRendererArm->sprite(), CatalogueSprite("Turret_Arm"));
}

TEST_F(TurretActorTest, ItFiresOnlyAtALivingTarget) {
  TurretActor& turret = MakeTurret(eTeamType::Mine, kTurretAt, 10);
  UnitMonster* target = Unit(2, 0);
  turret.Target = target;
  turret.OnAttack();
  float hit = target->UnitModel()->HP();
  EXPECT_LT(hit, 100) << "the turret action hits it";
  // The dead monster stays referenced by the turret, so the check before firing has to ask whether
  // the target lives, not merely whether there is one.
  target->UnitModel()->SetHP(0);
  turret.OnAttack();
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), 0);
  EXPECT_FALSE(turret.Target.Get()->IsAlive());
  // Health that stays at 0 does not prove that no shot was made, so the number of running actions
  // is compared across a further attack as well.
  size_t actions = ActionManager::Instance().actionList.size();
  turret.OnAttack();
  EXPECT_EQ(ActionManager::Instance().actionList.size(), actions) << "no action at a dead target";
}

TEST_F(TurretActorTest, ItsGraphFindsATargetAndTheAttackClipFiresTheShot) {
  TurretActor& turret = MakeTurret(eTeamType::Mine, kTurretAt, 10);
  EXPECT_EQ(actors().TurretDict.size(), 1u);
  UnitMonster* target = Unit(3, 10);
  // The test calls neither ReflashTarget nor OnAttack, so both the target and the damage must come
  // from the running graph.
  Run(2.5f);
  EXPECT_EQ(turret.Target.Get(), target);
  EXPECT_LT(target->UnitModel()->HP(), 100) << "shot on the clip's event";
  actors().OnStopBehaviorTurret();
  // The health is read after the stop, so that shots made earlier do not count against it.
  float after = target->UnitModel()->HP();
  Run(2.5f);
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), after) << "a stopped turret holds its fire";
}

}  // namespace
}  // namespace qm::testing
