// Obstacles: a hit point per hit whatever its strength, the bar, the
// one-frame flash, the break that leaves nothing behind, and the reward draw.
#include <gtest/gtest.h>

#include <cmath>

#include "bases_fixture.h"

namespace qm::testing {
namespace {

// Supplies one attacker and short helpers to hit an obstacle and read its view. The base SetUp has
// to run first, because the attacker is created in the battle it prepares.
class ObstacleActorTest : public BasesTest {
 protected:
  void SetUp() override {
    BasesTest::SetUp();
    master = &Attacker(std::make_unique<ActorData>("Character_70001", eTeamType::Mine));
  }
  // Sends one affect straight to the obstacle, without a flying shot, and returns whether the
  // obstacle accepted it.
  bool Hit(ObstacleActor& obstacle, float atk, const std::string& action = "Action_Hit") {
    auto affect = Affect(*master, eStatType::Atk, atk, action);
    return obstacle.OnAffect(shooter->transform(), *affect);
  }
  // The cast is unchecked, so the actor's view must really be an ObstacleActorView.
  ObstacleActorView* View(ObstacleActor& obstacle) { return static_cast<ObstacleActorView*>(obstacle.ActorView()); }
  // The bar shows the remaining share as its horizontal scale: 1 is full, 0 is empty.
  float Bar(ObstacleActor& obstacle) { return View(obstacle)->HP->localScale().x; }
  StandInBoss* master = nullptr;
};

TEST_F(ObstacleActorTest, ThreeHitsBreakItWhateverTheirStrength) {
  // The same three hits are played with an attack of 1 and of 10000. If strength mattered, the bar
  // would differ between the rounds. The second round also needs the first obstacle to be fully
  // gone, as it expects exactly one in the registry.
  for (float atk : {1.f, 10000.f}) {
    SCOPED_TRACE(atk);
    ObstacleActor& rock = MakeObstacle("Obstacle_Rock", {1, 0});
    EXPECT_EQ(actors().ObstacleDict.size(), 1u);
    EXPECT_EQ(rock.layer(), Reference::LAYER_OBSTACLE());
    EXPECT_FLOAT_EQ(Bar(rock), 1);
    EXPECT_EQ(View(rock)->sprite->sprite(), CatalogueSprite("Img_Obstacle_Rock"));
    EXPECT_TRUE(Hit(rock, atk));
    EXPECT_NEAR(Bar(rock), 2.f / 3, 1e-5);
    EXPECT_TRUE(Hit(rock, atk));
    EXPECT_NEAR(Bar(rock), 1.f / 3, 1e-5);
    EXPECT_TRUE(Hit(rock, atk));
    EXPECT_TRUE(actors().ObstacleDict.empty()) << "broken on the third";
    EXPECT_EQ(Spawned("Obstacle"), 0);
    // The breaking hit's last steps must not bring a view back for it.
    EXPECT_EQ(Spawned("ObstacleView"), 0);
    // The reference is used on purpose after the break: a late hit may still reach an obstacle
    // that has left the registry, and it must be refused without spawning a view.
    EXPECT_FALSE(Hit(rock, atk)) << "a gone obstacle takes no more hits";
    EXPECT_EQ(Spawned("ObstacleView"), 0);
  }
}

TEST_F(ObstacleActorTest, AFractionalCountBreaksOnTheHitThatEmptiesIt) {
  ObstacleActor& half = MakeObstacle("Obstacle_Half", {1, 0});
  Hit(half, 5);
  Hit(half, 5);
  EXPECT_EQ(actors().ObstacleDict.size(), 1u);
  // The row gives 2.5 hit points, so two hits leave 0.5 and the bar shows 0.2. The third hit takes
  // more than is left and still counts as the break.
  EXPECT_NEAR(Bar(half), 0.5f / 2.5f, 1e-5);
  Hit(half, 5);
  EXPECT_TRUE(actors().ObstacleDict.empty());
}

TEST_F(ObstacleActorTest, EveryHitFlashesRedForOneFrameAndCountsWhateverItsApplyType) {
  ObstacleActor& rock = MakeObstacle("Obstacle_Rock", {1, 0});
  // Kept so that the pooled view can be recognised later by its renderer.
  SpriteRenderer* sprite = View(rock)->sprite.Get();
  EXPECT_TRUE(Hit(rock, 3, "Action_Buff"));
  EXPECT_NEAR(Bar(rock), 2.f / 3, 1e-5) << "a hit that does not attack still counts";
  EXPECT_EQ(sprite->color(), Color::Red());
  Frames(1);
  EXPECT_EQ(sprite->color(), Color::White());
  // No frame passes between these two hits, so the obstacle breaks while it is still red. The
  // colour must be reset on the way through the pool, or the next obstacle would start red.
  Hit(rock, 3);
  Hit(rock, 3);
  ObstacleActor& next = MakeObstacle("Obstacle_Rock", {1, 0});
  EXPECT_EQ(View(next)->sprite.Get(), sprite) << "the pooled view again";
  EXPECT_EQ(sprite->color(), Color::White()) << "broken mid-flash, it comes back white";
}

TEST_F(ObstacleActorTest, TwoObstaclesAreTwoTargets) {
  ObstacleActor& a = MakeObstacle("Obstacle_Rock", {1, 0});
  ObstacleActor& b = MakeObstacle("Obstacle_Rock", {-1, 0});
  // Both come from the same row, so the row's key cannot serve as the ID.
  EXPECT_NE(a.ID(), b.ID());
  EXPECT_EQ(a.Model()->Radius(), 1);
  EXPECT_EQ(a.Model()->AttackRange(), 1);
}

TEST_F(ObstacleActorTest, TheRegistryClearsObstaclesBackToThePool) {
  MakeObstacle("Obstacle_Rock", {1, 0});
  MakeObstacle("Obstacle_Rock", {-1, 0});
  actors().ClearObstacle();
  EXPECT_TRUE(actors().ObstacleDict.empty());
  EXPECT_EQ(Spawned("Obstacle"), 0);
  EXPECT_EQ(Spawned("ObstacleView"), 0);
}

TEST_F(ObstacleActorTest, AnEmptyRowShowsAnEmptyBarAndAMissingPictureNone) {
  ObstacleActor& empty = MakeObstacle("Obstacle_Empty", {1, 0});
  // With no hit points at all, the share would be 0 divided by 0, so this case needs its own
  // answer of 0.
  EXPECT_EQ(Bar(empty), 0) << "never NaN or below 0";
  ObstacleActor& unknown = MakeObstacle("Obstacle_Unknown", {-1, 0});
  EXPECT_EQ(Bar(unknown), 0);
  EXPECT_EQ(View(unknown)->sprite->sprite(), nullptr);
}

TEST_F(ObstacleActorTest, TheRewardIsNoneAtChanceZeroAndGoldOrManaByHalfAtOne) {
  ObstacleData never("Obstacle_Never", eTeamType::None);
  ObstacleData always("Obstacle_Always", eTeamType::None);
  int gold = 0, mana = 0;
  // At an even split 200 of each are expected, with a standard deviation of 10. The lower bound of
  // 150 is five deviations away, so chance alone hardly ever fails the test.
  for (int i = 0; i < 400; ++i) {
    EXPECT_EQ(never.GetRewardType(), eRewardType::None);
    eRewardType reward = always.GetRewardType();
    gold += reward == eRewardType::Gold;
    mana += reward == eRewardType::Mana;
  }
  // A sum of 400 shows that chance one never yields None or another reward.
  EXPECT_EQ(gold + mana, 400);
  EXPECT_GT(gold, 150);
  EXPECT_GT(mana, 150);
}

}  // namespace
}  // namespace qm::testing
