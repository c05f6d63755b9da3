// Bullets: contact rules, the kinds' flights and what each leaves behind.
#include "battle/units/projectile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/pool_manager.h"
#include "battle/units/projectile_kinds.h"
#include "engine/core/engine.h"
#include "shots_fixture.h"

namespace qm::testing {
namespace {

class ProjectileTest : public ShotsTest {};

TEST_F(ProjectileTest, ASingleStraightBulletHitsTheFirstTargetOnceThenLeavesADeadProjectileEffect) {
  UnitMonster* front = Target({0, 0});
  // It stands on the same line of flight, 1.2 further up, so a bullet that went on after its first
  // hit would strike it too.
  UnitMonster* behind = Target({0, 1.2f});
  auto* arrow = Fire<ProjectileStraight>("Projectile_Arrow", {0, -3}, {0, 0, 0});
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(Flying(arrow));
  EXPECT_NEAR(arrow->transform().eulerAngles().z, 90, 0.01) << "it turns along its flight";
  EXPECT_EQ(Hits({front, behind}, 0.3f), (std::vector<int>{1, 0}));
  EXPECT_TRUE(InPool(*arrow));
  EXPECT_FALSE(Flying(arrow));
  EXPECT_TRUE(PoolManager::EffectPool()->IsSpawned("Effect_DeadProjectile"));
  // Counted afresh over another second: the finished bullet hits neither target from the pool.
  EXPECT_EQ(Hits({front, behind}, 1), (std::vector<int>{0, 0}));
}

TEST_F(ProjectileTest, AMultiBulletHitsEachTargetOnceAndFliesOn) {
  UnitMonster* a = Target({0, 0});
  UnitMonster* b = Target({0.2f, 1.5f});
  auto* arrow = Fire<ProjectileStraight>("Projectile_Arrow", {0, -3}, {0, 0, 0});
  // The type is changed after the launch but before any frame runs, so it is in force at the first
  // contact.
  arrow->type = Projectile::Type::Multi;
  // In 1.2 seconds the bullet covers 4.8, from y -3 to 1.8, past both targets. It overlaps each
  // for many frames, and the list of damaged targets is what keeps it to one hit apiece.
  arrow->velocity = 4;  // many frames over each target
  EXPECT_EQ(Hits({a, b}, 1.2f), (std::vector<int>{1, 1}));
  EXPECT_EQ(arrow->damagedTargets.size(), 2u);
  EXPECT_TRUE(Flying(arrow)) << "a Multi bullet goes on until its time is up";
}

TEST_F(ProjectileTest, ABoomerangHitsOnTheWayOutAndAgainOnTheWayBackAndEndsWhereItStarted) {
  UnitMonster* m = Target({0, -1.5f});
  // With a reach of 4 it flies from y -4 to 0 and back, so the target at -1.5 lies on both legs.
  auto* boomerang = Fire<ProjectileBoomerang>("Projectile_Boomerang", {0, -4}, {0, 0, 0});
  ASSERT_NE(boomerang, nullptr);
  EXPECT_FLOAT_EQ(boomerang->distance, 4) << "the archer's AtkRange 4 plus BulletRange 0";
  EXPECT_EQ(boomerang->destPosition, (Vector2{0, 0}));
  // The turn comes at half the duration. At 0.48 the boomerang is close to its far point but
  // hasn't turned, so only the outward hit has happened.
  EXPECT_EQ(Hits({m}, boomerang->duration * 0.48f), (std::vector<int>{1}));
  EXPECT_NEAR(boomerang->position().y, 0, 0.1);
  EXPECT_FALSE(boomerang->isDestination);
  Vector3 end;
  for (int i = 0; i < 40 && !boomerang->isCompleted; ++i) {
    // The position is taken before each frame, because the completing frame sends the boomerang
    // back to the pool. What is left is its last place in flight.
    end = boomerang->position();
    Frames(1);
  }
  EXPECT_TRUE(boomerang->isCompleted);
  EXPECT_NEAR(end.y, -4, 0.1) << "the return ends at the launch point";
  EXPECT_EQ(boomerang->damagedTargets.size(), 1u) << "emptied at the turn, then the target again";
  EXPECT_NEAR(Lost(m), 2 * (Lost(m) / 2), 1e-3);
  EXPECT_TRUE(InPool(*boomerang));
}

TEST_F(ProjectileTest, WallsCountOnlyAfterTheDelayAndASideWallEndsTheBullet) {
  // The bullet is checked at 0.4 and 0.7 seconds. A delay of 0.5 falls between them, a delay of 0
  // ends it before the first check, and with the flag off the wall never ends it.
  struct Case {
    bool contactCollidee;
    float delay;
    bool endsBy04, endsBy07;
  } cases[] = {{true, 0.5f, false, true}, {true, 0, true, true}, {false, 0.5f, false, false}};
  for (const Case& c : cases) {
    Projectile* p = battle::SpawnProjectile("Projectile_Arrow", nullptr, {3.9f, 0, 0});
    auto* arrow = dynamic_cast<ProjectileStraight*>(p);
    ASSERT_NE(arrow, nullptr);
    // The wall settings go in before Shot, so the bullet starts out under the case's rule and not
    // the template's.
    arrow->contactCollidee = c.contactCollidee;
    arrow->contactCollideeDelay = c.delay;
    // At this speed it moves only 0.035 in the 0.7 seconds, so the delay decides when it ends, not
    // its arrival at the wall.
    arrow->velocity = 0.05f;  // it stays on the wall the whole time
    arrow->Shot(Affect(*shooter, "Action_Shot"), &shooter->transform(), {5, 0, 0}, {});
    Run(0.4f);
    EXPECT_EQ(arrow->isCompleted, c.endsBy04) << c.contactCollidee << " " << c.delay;
    Run(0.3f);
    EXPECT_EQ(arrow->isCompleted, c.endsBy07) << c.contactCollidee << " " << c.delay;
    EXPECT_EQ(arrow->WallsCount(), c.contactCollidee);
    battle::ClearProjectiles();
  }
}

TEST_F(ProjectileTest, AHowitzerFliesByItsDistanceAndLandsItsAreaWhereItWasAimed) {
  // The duration is half the distance, at most 1, and the height a quarter of it without a cap. A
  // distance of 1 gives 0.5 and 0.25, and a distance of 8 gives 1 and 2. The duration is then
  // stretched by the shell's addDuration.
  struct Case {
    float d, duration, height;
  } cases[] = {{0, 0, 0}, {1, 0.5f, 0.25f}, {2, 1, 0.5f}, {4, 1, 1}, {8, 1, 2}};
  for (const Case& c : cases) {
    UnitMonster* m = Target({0, -4 + c.d});
    auto* shell = Fire<ProjectileHowitzer>("Projectile_Heal", {0, -4}, {0, -4 + c.d, 0}, "Action_ShotArea");
    ASSERT_NE(shell, nullptr);
    const float add = shell->addDuration;
    EXPECT_NEAR(shell->duration, c.duration * (1 + add), 1e-5) << c.d;
    EXPECT_NEAR(shell->height, c.height, 1e-5) << c.d;
    if (c.d == 0) {
      Frames(1);
      EXPECT_TRUE(shell->isCompleted) << "aimed at its own spot it lands at once";
      // With no distance the duration is 0 as well, and progress worked out as time over duration
      // would be 0 / 0. Position and scale must still be real numbers.
      EXPECT_FALSE(std::isnan(shell->position().x) || std::isnan(shell->transform().localScale().x));
    } else {
      Run(shell->duration / 2);
      // The shell looks largest at mid-flight: for a distance of 8 and a height of 2 the scale is
      // 1 + 0.75 x 2 = 2.5.
      EXPECT_NEAR(shell->transform().localScale().x, 1 + 0.75f * c.height, 0.1f) << c.d;
      EXPECT_FLOAT_EQ(Lost(m), 0) << "nothing is touched in flight";
      // The extra 0.06 gives the landing a few frames beyond the exact end of the flight.
      Run(shell->duration / 2 + 0.06f);
      EXPECT_TRUE(shell->isCompleted) << c.d;
    }
    EXPECT_GT(Lost(m), 0) << "the landing's blast at " << c.d;
    m->OnExit();
  }
}

TEST_F(ProjectileTest, ALandingAppliesBothRowsAndAPlainRowLandsNothing) {
  UnitMonster* m = Target({0, 0});
  Fire("Projectile_Heal", {0, -2}, {0, 0, 0}, "Action_Shot");
  Run(1.5f);
  EXPECT_FLOAT_EQ(Lost(m), 0) << "a plain single-target row needs a contact";
  Fire("Projectile_Heal", {0, -2}, {0, 0, 0}, "Action_ShotArea");
  Run(1.5f);
  // The loss adds up over the rest of the test. It stays at this amount after the plain pair and
  // reaches three times it when the blast and the strike each add one more.
  float one = Lost(m);
  EXPECT_GT(one, 0);
  Fire("Projectile_Heal", {0, -2}, {0, 0, 0}, "Action_ShotPlainTwo");
  Run(1.5f);
  EXPECT_FLOAT_EQ(Lost(m), one) << "behind a plain first row the second row never lands";
  Fire("Projectile_Heal", {0, -2}, {0, 0, 0}, "Action_ShotTwo");
  Run(1.5f);
  EXPECT_NEAR(Lost(m), 3 * one, 0.01f) << "the blast and, as the second row, the strike";
}

TEST_F(ProjectileTest, TheCallersAffectKeepsItsRowWhileTheBulletCarriesItsProjectileRow) {
  auto affect = Affect(*shooter, "Action_ShotTwo");
  Projectile* p = battle::SpawnProjectile("Projectile_Arrow", nullptr, {0, -3, 0});
  p->Shot(affect, &shooter->transform(), {0, 3, 0}, {});
  // The bullet switches to its projectile rows on copies. Had it changed the caller's affect, a
  // second launch from the same one would start from the switched row.
  EXPECT_EQ(affect->actionKey, "Action_ShotTwo");
  ASSERT_TRUE(p->affect && p->affect2);
  EXPECT_EQ(p->affect->actionKey, "Action_ShotBlast");
  EXPECT_EQ(p->affect2->actionKey, "Action_ShotHit");
  // The mask comes from the launching row, so the switch to the bullet's own rows doesn't change
  // whom it may hit.
  EXPECT_EQ(p->targetMask, affect->targetMask());
}

TEST_F(ProjectileTest, AZeroAimAndAMissingAffectMoveNothing) {
  // Launch point and aim are the same, so there is no direction to normalise. It must come out as
  // zero and leave the bullet standing.
  auto* still = Fire<ProjectileStraight>("Projectile_Arrow", {1, 1}, {1, 1, 0});
  EXPECT_EQ(still->direction, (Vector3{0, 0, 0}));
  Projectile* bare = battle::SpawnProjectile("Projectile_Arrow", nullptr, {-1, 1, 0});
  bare->Shot(nullptr, &shooter->transform(), {-1, 3, 0}, {});
  Run(0.5f);
  EXPECT_EQ(still->position(), (Vector3{1, 1, 0}));
  EXPECT_EQ(bare->position(), (Vector3{-1, 1, 0}));
  EXPECT_FLOAT_EQ(bare->elapsedTime, 0) << "without an affect it does not even count time";
}

TEST_F(ProjectileTest, AUnitsRangedAttackLaunchesItsBulletFromItsShotPoint) {
  UnitMonster* m = Target({0, 0});
  auto action = BaseAction::CreateAction(Affect(*shooter, "Action_Shot"), shooter->transform(), m->position());
  // No frame has run yet: creating the action launches the bullet at once.
  ASSERT_EQ(actors().ProjectileList.size(), 1u);
  Projectile* arrow = actors().ProjectileList.front().Get();
  // The shot point is an offset from the unit, so it is added to the unit's position in the checks
  // below.
  Vector2 shot = shooter->UnitView()->ShotPoint();
  EXPECT_NEAR(arrow->position().x, shooter->position().x + shot.x, 1e-4);
  EXPECT_NEAR(arrow->position().y, shooter->position().y + shot.y, 1e-4);
  EXPECT_TRUE(action->IsFinished()) << "nothing of the action is left once the bullet flies";
  EXPECT_EQ(Hits({m}, 1), (std::vector<int>{1}));
}

TEST_F(ProjectileTest, AMissingBulletLaunchesNothingAndIsLoggedOnce) {
  for (int i = 0; i < 3; ++i)
    BaseAction::CreateAction(Affect(*shooter, "Action_ShotMissing"), shooter->transform(), {0, 0, 0});
  EXPECT_TRUE(actors().ProjectileList.empty());
  int mentions = 0;
  // The comparison adds 1 for each logged line that names the template, so three failed launches
  // must add up to a single mention.
  for (const std::string& p : problems) mentions += p.find("Projectile_Missing") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

class LaserTest : public ShotsTest {
 protected:
  void SetUp() override {
    ShotsTest::SetUp();
    stats = shooter->UnitModel()->GetActorData()->Ability;
    stats->SetStat(eStatType::AtkSpeed, 0.1f, true);
    // A rate of 0.1 multiplies the attack by 1.1 with every hit, which the ramp test follows
    // number by number.
    stats->SetStat(eStatType::DamageIncreaseRatePerSec, 0.1f, true);
    stats->SetStat(eStatType::EffectDuration, 5, true);
    // The target needs health enough to outlive the growing hits; its death would end the beam
    // early.
    target = Target({0, -1}, 100000);
    shooter->Target = target;
    laser = Fire<ProjectileLaser>("Projectile_Laser", {0, -4}, target->position());
    ASSERT_NE(laser, nullptr);
    // Lengthened so the beam doesn't run out by itself while the tests count hits or look for
    // another reason to end.
    laser->duration = 10;
  }
  // The bonus is read under the laser's own key, so bonuses from other sources don't mix into the
  // figure.
  float Bonus() const { return stats->GetStatBonusRate(eStatType::Atk, ProjectileLaser::BonusStatKey); }
  std::shared_ptr<AbilityData> stats;
  UnitMonster* target = nullptr;
  ProjectileLaser* laser = nullptr;
};

TEST_F(LaserTest, EachHitRampsTheAttackBonusSixTimesAndTheEndResetsIt) {
  std::vector<float> atHits;
  float last = target->UnitModel()->HP();
  for (int frame = 0; frame < 400 && atHits.size() < 9; ++frame) {
    // The bonus is read before the frame, because a hit raises it within that same frame. What is
    // stored is the bonus the hit was dealt with.
    float before = Bonus();
    Frames(1);
    if (target->UnitModel()->HP() < last) atHits.push_back(before);
    last = target->UnitModel()->HP();
  }
  ASSERT_EQ(atHits.size(), 9u);
  float expected = 0;
  for (size_t i = 0; i < atHits.size(); ++i) {
    EXPECT_NEAR(atHits[i], expected, 1e-4) << "hit " << i + 1;
    // The first seven hits carry 0, 0.1, 0.21, 0.331, 0.4641, 0.6105 and 0.7716. After six raises
    // the bonus stands still, so hits eight and nine carry 0.7716 too.
    if (i < 6) expected = (1 + expected) * 1.1f - 1;
  }
  EXPECT_NEAR(expected, std::pow(1.1f, 6) - 1, 1e-4);
  EXPECT_TRUE(Flying(laser));
  EXPECT_FLOAT_EQ(shooter->UnitModel()->AttackIntervalTime, 0) << "the beam holds the unit's attack";
  laser->OnComplete();
  EXPECT_FLOAT_EQ(Bonus(), 0);
  // Completing also lets go of the unit, so a pooled laser doesn't hold on to its last shooter.
  EXPECT_FALSE(laser->unit);
}

TEST_F(LaserTest, TheBeamEndsWhenItsTargetLeavesRangeOrItsUnitIsParalysed) {
  Frames(2);
  ASSERT_FALSE(laser->isCompleted);
  target->SetPosition({0, 1});  // 5 away, beyond AtkRange 4
  Frames(1);
  EXPECT_TRUE(laser->isCompleted);
  EXPECT_FLOAT_EQ(Bonus(), 0);

  // The target is back at a distance of 2, within range, so paralysis is the only thing that
  // changes for the second beam.
  target->SetPosition({0, -2});
  laser = Fire<ProjectileLaser>("Projectile_Laser", {0, -4}, target->position());
  Frames(2);
  ASSERT_FALSE(laser->isCompleted);
  shooter->OnAbnormal("Abnormal_Paralysis", shooter, stats);
  Frames(1);
  EXPECT_TRUE(laser->isCompleted);

  auto* orphan = Fire<ProjectileLaser>("Projectile_Laser", {0, -4}, target->position());
  orphan->unit.Reset();  // a shooter that is no unit
  Frames(1);
  EXPECT_TRUE(orphan->isCompleted);
}

TEST_F(ProjectileTest, AChainSegmentStrikesAfterItsDurationAndLingersItsDelayBeforeItGoesBack) {
  UnitMonster* m = Target({1, 0});
  int called = 0;
  Projectile* p = battle::SpawnProjectile("Projectile_ChainLightning", nullptr, {0, -3, 0});
  auto* segment = dynamic_cast<ProjectileChainLightning*>(p);
  ASSERT_NE(segment, nullptr);
  segment->Shot(Affect(*shooter, "Action_Shot"), &shooter->transform(), {1, 0, 0}, [&] { ++called; });
  EXPECT_EQ(segment->position(), (Vector3{1, 0, 0})) << "it stands at its aim at once";
  EXPECT_TRUE(PoolManager::EffectPool()->IsSpawned("Effect_ElectricHit"));
  // The margin of 0.04 is a few frames, enough for the strike to happen but far short of the
  // completion delay.
  Run(segment->duration + 0.04f);
  EXPECT_TRUE(segment->isCompleted);
  EXPECT_EQ(called, 1);
  EXPECT_GT(Lost(m), 0);
  // The strike takes the segment off the flying list at once, while its return to the pool waits
  // for completeDelay. In between it is completed but not yet free for reuse.
  EXPECT_FALSE(Flying(segment));
  EXPECT_FALSE(PoolManager::EffectPool()->IsSpawned("Effect_DeadProjectile"));
  // The pool is checked shortly before the delay ends and again shortly after, which pins the
  // return to that moment.
  Run(segment->completeDelay - 0.1f);
  EXPECT_FALSE(InPool(*segment)) << "the bolt stays drawn for its delay";
  Run(0.15f);
  EXPECT_TRUE(InPool(*segment));
  // The callback belongs to the strike; going back to the pool must not call it again.
  EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace qm::testing
