// Spawners: fans by angle, fixed directions, delays, and the chain's jumps.
#include "battle/units/projectile_spawner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/units/projectile_kinds.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "data/table_data.h"
#include "shots_fixture.h"

namespace qm::testing {
namespace {

class SpawnerTest : public ShotsTest {
 protected:
  // The flying bullets of a template, in launch order.
  std::vector<Projectile*> FlyingNamed(const std::string& name) {
    // The list holds references that may have lost their object, so each is resolved before its
    // name is compared.
    std::vector<Projectile*> out;
    for (const Ref<Projectile>& r : actors().ProjectileList)
      if (Projectile* p = r.Get(); p && p->gameObject().name() == name) out.push_back(p);
    return out;
  }
  // The factor is 180 / pi. Zero points right and 90 up, and results run from -180 to 180; the
  // widest shot expected here, 135 + 15 = 150, stays clear of the jump at 180.
  static float Degrees(Vector3 d) { return std::atan2(d.y, d.x) * 57.29578f; }
};

TEST_F(SpawnerTest, AnAngleSpawnerFiresItsFanAboutTheAimAllInOneFrameAndCompletes) {
  // The angles are seen from the launch point (0, -4): aim (0, 2) is straight up, 90; aim (4, -4)
  // is level to the right, 0; aim (-3, -1) is (-3, 3) away, 135.
  struct Case {
    Vector3 aim;
    float aimDegrees;
  } cases[] = {{{0, 2, 0}, 90}, {{4, -4, 0}, 0}, {{-3, -1, 0}, 135}};
  for (const Case& c : cases) {
    auto* fan = Fire<ProjectileGroupSpawner_Angle>("Projectile_FanSpawner", {0, -4}, c.aim);
    ASSERT_NE(fan, nullptr);
    std::vector<Projectile*> arrows = FlyingNamed("Projectile_Arrow");
    ASSERT_EQ(arrows.size(), 3u) << "zero delays fire within the shot itself";
    EXPECT_TRUE(fan->isCompleted);
    EXPECT_TRUE(InPool(*fan));
    const float offsets[] = {-15, 0, 15};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Degrees(arrows[i]->direction), c.aimDegrees + offsets[i], 0.01f) << c.aimDegrees << " entry " << i;
      // The distance is 6 in every case, although the aims lie 6, 4 and about 4.24 away, so the
      // target point takes only its direction from the aim.
      EXPECT_NEAR(Vector3::Distance(arrows[i]->targetPosition, {0, -4, 0}), 6, 1e-4) << "aimed at its distance";
      EXPECT_EQ(arrows[i]->affect->actionKey, "Action_ShotHit") << "each bullet switched its own copy";
      // Comparing each bullet with the next, wrapping round at the end, covers all three pairs: 0
      // with 1, 1 with 2 and 2 with 0.
      EXPECT_NE(arrows[i]->affect, arrows[(i + 1) % 3]->affect);
    }
    // The spawner is back in the pool by now, but the pooled object keeps its fields, so its
    // affect can still be read.
    EXPECT_EQ(fan->affect->actionKey, "Action_Shot") << "the spawner keeps the launching row";
    // The bullets are removed so that the next case finds only its own three by name.
    battle::ClearProjectiles();
  }
}

TEST_F(SpawnerTest, ADirectionSpawnerFiresUpTheScreenWhateverTheAimAfterEachDelay) {
  auto* column = Fire<ProjectileGroupSpawner_Direction>("Projectile_ColumnSpawner", {1, -4}, {4, -5, 0});
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->spawnDataList.size(), 3u);
  // An entry's delay is waited after its own shot. The first bolt flies at once, the second after
  // this delay, and the third after the second entry's delay on top of it.
  const float delay = column->spawnDataList[0].shotDelay;
  EXPECT_EQ(FlyingNamed("Projectile_Bolt").size(), 1u);
  Run(delay + 0.02f);
  EXPECT_EQ(FlyingNamed("Projectile_Bolt").size(), 2u);
  EXPECT_FALSE(column->isCompleted);
  // The 0.02 run beyond the first delay carries over, so the third bolt is also checked slightly
  // after it is due.
  Run(column->spawnDataList[1].shotDelay);
  std::vector<Projectile*> bolts = FlyingNamed("Projectile_Bolt");
  ASSERT_EQ(bolts.size(), 3u);
  EXPECT_TRUE(column->isCompleted) << "done after its last entry";
  for (Projectile* bolt : bolts) {
    EXPECT_EQ(bolt->direction, (Vector3{0, 1, 0}));
    // The bolts fly straight up, so x still shows where each one started even though they left at
    // different times.
    EXPECT_NEAR(bolt->position().x, 1, 1e-4) << "every bolt starts at the launch point";
  }
}

TEST_F(SpawnerTest, AMissingEntryTemplateIsSkippedWithoutItsWait) {
  auto* column = Fire<ProjectileGroupSpawner_Direction>("Projectile_ColumnSpawner", {0, -4}, {0, 0, 0});
  battle::ClearProjectiles();
  column = Fire<ProjectileGroupSpawner_Direction>("Projectile_ColumnSpawner", {0, -4}, {0, 0, 0});
  ASSERT_NE(column, nullptr);
  // A pooled copy keeps its fields: the first two entries now name nothing.
  column->spawnDataList[0].templateName = "Projectile_Missing";
  column->spawnDataList[1].templateName = "Projectile_Missing";
  // Clearing sends the edited copy back to the pool, and the next launch takes it up with the
  // changed names. Without this step the launch would not meet the missing templates.
  battle::ClearProjectiles();
  column = Fire<ProjectileGroupSpawner_Direction>("Projectile_ColumnSpawner", {0, -4}, {0, 0, 0});
  // No time has run since the launch. The third entry's bolt is already out, so the two skipped
  // entries cost neither a shot nor their delays.
  EXPECT_EQ(FlyingNamed("Projectile_Bolt").size(), 1u);
  EXPECT_TRUE(column->isCompleted);
}

class ChainTest : public SpawnerTest {
 protected:
  ProjectileChainSpawner* Chain(Vector3 aim) {
    auto* chain = Fire<ProjectileChainSpawner>("Projectile_ChainSpawner", {0, -4}, aim);
    // ASSERT macros return without a value and so can't be used in a function that returns a
    // pointer; hence EXPECT here.
    EXPECT_NE(chain, nullptr);
    return chain;
  }
};

TEST_F(ChainTest, AChainOfThreeJumpsToTheNearestUnhitTargetsAndNeverTwiceToOne) {
  // Spaced apart, and crowded so that a segment also touches its neighbours.
  for (float gap : {1.f, 0.6f}) {
    // With a gap of 1 the targets stand at x 0, 1, 2 and 3, with 0.6 at 0, 0.6, 1.2 and 1.8. In
    // both rows the nearest unhit target is the next one along.
    std::vector<UnitMonster*> row{Target({0, 0}), Target({gap, 0}), Target({2 * gap, 0}), Target({3 * gap, 0})};
    ProjectileChainSpawner* chain = Chain({0, 0, 0});
    ASSERT_EQ(chain->shotMaxCount, 3);
    EXPECT_EQ(Hits(row, 2), (std::vector<int>{1, 1, 1, 0})) << gap;
    EXPECT_EQ(chain->damagedTargets.size(), 3u) << gap;
    // The counter counts requests and not shots: three segments fire, and the fourth request
    // raises it to 4 but launches nothing.
    EXPECT_EQ(chain->shotCount, 4) << "the fourth ask is refused";
    EXPECT_TRUE(chain->isCompleted);
    // The units of this row must leave, or the next row would stand among them and the jumps would
    // find the wrong neighbours.
    for (UnitMonster* m : row) m->OnExit();
    battle::ClearProjectiles();
  }
}

TEST_F(ChainTest, AJumpReachesOnlyItsRadiusAndTheSpawnerThenWaitsOutItsDuration) {
  UnitMonster* first = Target({0, 0});
  UnitMonster* far = Target({0, 3.6f});  // its edge lies beyond the radius
  ProjectileChainSpawner* chain = Chain({0, 0, 0});
  ASSERT_FLOAT_EQ(chain->radius, 3);
  EXPECT_EQ(Hits({first, far}, 1), (std::vector<int>{1, 0}));
  // The segment has struck and no target is in reach, yet the spawner is still waiting. Only its
  // own duration ends it, and the count stays at 1 because a search without a target is no shot.
  EXPECT_FALSE(chain->isCompleted);
  Run(chain->duration);
  EXPECT_TRUE(chain->isCompleted);
  EXPECT_EQ(chain->shotCount, 1);
}

TEST_F(ChainTest, OfTwoEquallyNearTargetsTheJumpTakesTheFirstTheQueryGives) {
  Target({0, 0});
  UnitMonster* left = Target({-1.5f, 0});
  UnitMonster* right = Target({1.5f, 0});
  // Both targets are 1.5 from the first, so distance can't decide. The test runs a query of the
  // same radius and mask beforehand to learn which of the two comes first, and doesn't assume an
  // order.
  std::vector<Collider2D*> order = Physics2D::Get().OverlapCircleAll({0, 0}, 3, battle::TargetMask(
      TableData::GetTableActionData("Action_Shot"), eTeamType::Mine));
  UnitMonster* expected = nullptr;
  for (Collider2D* col : order)
    if (UnitMonster* m = col->gameObject().GetComponent<UnitMonster>(); m == left || m == right) {
      expected = m;
      break;
    }
  ASSERT_NE(expected, nullptr);
  ProjectileChainSpawner* chain = Chain({0, 0, 0});
  // Two shots are the strike on the aimed target and a single jump, so exactly one of the pair can
  // be hit.
  chain->shotMaxCount = 2;
  std::vector<int> hits = Hits({left, right}, 1);
  EXPECT_EQ(hits, expected == left ? (std::vector<int>{1, 0}) : (std::vector<int>{0, 1}));
}

TEST_F(ChainTest, WallsJoinTheSearchLayersOnlyWithAZeroDelay) {
  for (float delay : {0.f, 0.5f}) {
    // Spawned by hand, because the wall fields have to be set before Shot.
    Projectile* p = battle::SpawnProjectile("Projectile_ChainSpawner", nullptr, {0, -4, 0});
    auto* chain = dynamic_cast<ProjectileChainSpawner*>(p);
    chain->contactCollidee = true;
    chain->contactCollideeDelay = delay;
    chain->Shot(Affect(*shooter, "Action_Shot"), &shooter->transform(), {0, 0, 0}, {});
    Run(1);
    // A full second has passed, well beyond the delay of 0.5, and the walls still don't count.
    EXPECT_EQ(chain->WallsCount(), delay == 0) << delay << ": a spawner starts no delayed routine";
    // A pooled copy keeps its fields, so the flag is put back before the spawner returns to the
    // pool for later launches.
    chain->contactCollidee = false;
    battle::ClearProjectiles();
  }
}

}  // namespace
}  // namespace qm::testing
