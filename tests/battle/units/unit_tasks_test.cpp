// The behaviour leaves of the units, each run in a small graph of its own,
// the attack motions they start, and graph files that do not load.
#include <gtest/gtest.h>

#include "app/reference.h"
#include "battle/units/affect_data.h"
#include "battle/units/attack_motion.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/unit_view.h"
#include "battle_fixture.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "graph_runner.h"

namespace qm::testing {
namespace {

class UnitTasksTest : public BattleTest {
 protected:
  // Card_70011 asks for the Jump motion, while the row of Card_70012 names no motion at all. The
  // shove is instant and aimed at its target, so its knockback shows right after OnAffect.
  void ExtraRows(TableAsset& asset) override {
    asset.Row("Card_70011", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "card_key": "Character_70011", "stat_key": "Stat_70001")");
    asset.Row("Character_70011", "Character",
              R"("attack_motion_type": "Jump", "attack_action_key": "Action_Knight_Attack")");
    asset.Row("Card_70012", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "card_key": "Character_70012", "stat_key": "Stat_70001")");
    asset.Row("Character_70012", "Character", R"("attack_action_key": "Action_Knight_Attack")");
    asset.Row("Action_Shove", "Action",
              R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "target_mask": 4,)"
              R"( "knockback_power": 5, "target_apply_type": "Attack")");
  }
  // A graph of one leaf (with its params) run for `unit`, started.
  std::unique_ptr<GraphRunner> Leaf(GameUnit& unit, const std::string& leaf, const std::string& variables = "{}") {
    // A graph that did not load is still returned, because a fatal assertion can't be used in a
    // function that returns a value. The test goes on after the failure is recorded.
    auto graph = std::make_unique<GraphRunner>(unit, leaf, variables);
    EXPECT_TRUE(graph->ok()) << graph->error();
    return graph;
  }
  // Ticks the graph with the frames until it stops; the seconds it ran.
  float Until(GraphRunner& graph, float limit = 5) {
    // The graph ticks before the frame advances, and each round counts as 0.02 seconds. A graph
    // that doesn't stop gives up at the limit, about 250 rounds for 5 seconds, and the time
    // returned then fails the caller's check.
    float t = 0;
    while (graph.running() && t < limit) {
      graph.Tick();
      Frames(1);
      t += 0.02f;
    }
    return t;
  }
};

TEST_F(UnitTasksTest, EveryLeafIsRegisteredUnderItsOwnName) {
  const char* names[] = {"CheckDeadCondition", "CheckDistanceCondition", "CheckOverlapCircle2DCondition",
                         "CheckSetTargetCondition", "CheckTableActionDataCondition", "CheckTableStatCondition",
                         "CheckTargetCondition", "CheckUnitLayerCondition", "TimeoutCondition", "HPSubstractAction",
                         "MoveDirectionAction", "MoveDirectionRay2DAction", "MoveKnockbackAction", "MoveSlideAction",
                         "MoveStopAction", "MoveTargetAction", "TargetAttackAction", "SkeletonAddAnimationAction",
                         "SkeletonAnimationWaitAction", "SkeletonSetAnimationAction", "SkeletonSetDirectionAction",
                         "UnitAnimationAction", "UnitEventAction"};
  for (const char* name : names) EXPECT_TRUE(GraphRunner::Registered(name)) << name;
  // The total catches what the list above can't: a leaf that is registered but not named there
  // makes the count differ from 30.
  EXPECT_EQ(GraphRunner::TaskCount(), 23u + 7u) << "the leaves and our seven";
}

TEST_F(UnitTasksTest, DistanceEqualityHasAThresholdOfFiveHundredths) {
  UnitCharacter* knight = Character("Card_70001", {0, 0});
  // 3.04 is 0.04 away from the distance asked for, within the threshold, and 3.06 below is 0.06
  // away, outside it.
  UnitMonster* grunt = Monster("Monster_80001", {0, 3.04f});
  knight->Target = grunt;
  auto graph = Leaf(*knight, R"({"task": "CheckDistanceCondition", "params": {"checkType": "EqualTo", "distance": 3}})");
  graph->Tick();
  EXPECT_TRUE(graph->succeeded());
  grunt->SetPosition({0, 3.06f, 0});
  // The first graph has already finished, so the new position gets a fresh one.
  graph = Leaf(*knight, R"({"task": "CheckDistanceCondition", "params": {"checkType": "EqualTo", "distance": 3}})");
  graph->Tick();
  EXPECT_TRUE(graph->failed());
}

TEST_F(UnitTasksTest, TheOverlapCheckSearchesTwiceTheRadiusOnLayersItsOwnDoesNotIgnore) {
  UnitCharacter* knight = Character("Card_70001", {0, 0});
  knight->SetLayer(Reference::LAYER_MINE());
  int obstacle = Reference::LAYER_OBSTACLE();
  GameObject& rock = engine.world().CreateObject("Rock");
  rock.SetLayer(obstacle);
  rock.AddComponent<CircleCollider2D>().SetRadius(0.1f);
  std::string leaf = R"({"task": "CheckOverlapCircle2DCondition", "params": {"layer": )" + std::to_string(obstacle) + "}}";
  // The rock's radius of 0.1 brings its near edge to 0.9 in the first case and 1.1 in the second.
  // The reach of the search must therefore lie between those two.
  for (const auto& [x, found] : {std::pair{1.0f, true}, {1.2f, false}}) {
    rock.transform().SetPosition({x, 0, 0});
    auto graph = Leaf(*knight, leaf);
    graph->Tick();
    EXPECT_EQ(graph->succeeded(), found) << x;
  }
  // The rock returns to the spot where it was found, so the ignored layer pair is the only thing
  // that can make the check fail now.
  rock.transform().SetPosition({1, 0, 0});
  Physics2D::Get().IgnoreLayerCollision(Reference::LAYER_MINE(), obstacle);
  auto graph = Leaf(*knight, leaf);
  graph->Tick();
  EXPECT_TRUE(graph->failed());
}

TEST_F(UnitTasksTest, ATimeoutComesAfterASecondOfFramesAndStaysUntilItsTimeIsReset) {
  UnitCharacter* knight = Character("Card_70001", {0, 0});
  // The condition fails until its time has come, Invert turns that into success, and UntilFailure
  // goes round again. Once the timeout succeeds, the inverted result is a failure and the graph
  // ends, so the running time of the graph is the timeout itself, about 50 ticks of 0.02 seconds.
  auto graph = Leaf(*knight,
                    R"({"type": "UntilFailure", "child": {"type": "Invert", "child": {"task": "TimeoutCondition",)"
                    R"( "params": {"currentTime": {"var": "t"}, "timeout": 1}}}})",
                    R"({"t": {"type": "float"}})");
  float took = Until(*graph);
  EXPECT_NEAR(took, 1.0f, 0.05f);
  // The variable still holds the full time after the condition has come true, so it would come
  // true again at once unless something else sets it back.
  EXPECT_GE(graph->GetFloat("t"), 1.0f);
  // The variable starts at 5, well past a timeout of 0, so a plain comparison of the two would
  // succeed here.
  auto never = Leaf(*knight, R"({"task": "TimeoutCondition", "params": {"currentTime": {"var": "t"}, "timeout": 0}})",
                    R"({"t": {"type": "float", "value": 5}})");
  never->Tick();
  EXPECT_TRUE(never->failed()) << "a timeout of 0 never comes";
}

TEST_F(UnitTasksTest, MovesHeadForTheRayHitTenUnitsOnOrFiveUnitsAwayFromTheTarget) {
  UnitCharacter* knight = Character("Card_70001", {0, -5});
  auto graph = Leaf(*knight, R"({"task": "MoveDirectionRay2DAction", "params": {"moveSpeed": 3, "direction": [0, 1],)"
                             R"( "layer": 20}})");
  // No frame runs after the tick, so the knight hasn't moved yet and the destination is still
  // measured from where it stands: -5 plus 10 is 5.
  graph->Tick();
  EXPECT_NEAR(knight->AIPath()->destination().y, 5, 1e-3) << "no obstacle: 10 units along";
  // The monster is one unit above, so away from it is down, and 4 minus 5 gives -1.
  knight->SetPosition({0, 4, 0});
  UnitMonster* grunt = Monster("Monster_80001", {0, 5});
  knight->Target = grunt;
  auto flee = Leaf(*knight, R"({"task": "MoveTargetAction", "params": {"target": {"var": "target"}, "moveSpeed": 3,)"
                            R"( "isInverse": true}})",
                   R"({"target": {"type": "object"}})");
  // The graph's JSON can only declare the variable as an object; the actor itself has to be put in
  // from code before the first tick.
  flee->SetActor("target", grunt);
  flee->Tick();
  EXPECT_NEAR(knight->AIPath()->destination().y, -1, 1e-3) << "5 units straight away";
  EXPECT_EQ(knight->AIPath()->obstacleAvoidanceType(), 2);
  // The same graph keeps running against an actor that has left, and it must end in success
  // instead of steering by the old target.
  grunt->OnExit();
  flee->Tick();
  EXPECT_TRUE(flee->succeeded()) << "the target is gone";
}

TEST_F(UnitTasksTest, AKnockbackFadesAndEndsAgainstAWall) {
  UnitCharacter* knight = Character("Card_70001", {-3.2f, 0});
  knight->AIPath()->SetObstacleAvoidanceType(2);
  GameUnitModel& model = *knight->UnitModel();
  // The state a hit would leave is set by hand: speed, duration and flag. The duration of 1 second
  // is longer than the half second allowed below, so a knockback that ended merely by running out
  // its time would fail.
  knight->SetVelocity({-10, 0, 0});
  model.KnockbackDuration = 1;
  model.SetKnockBack(true);
  auto graph = Leaf(*knight, R"({"task": "MoveKnockbackAction"})");
  float took = Until(*graph);
  EXPECT_LT(took, 0.5f) << "held by the mesh's edge, it stops moving";
  // Ending has to clear the flag, the speed and the remaining duration together, or the unit would
  // carry part of the old knockback into whatever it does next.
  EXPECT_FALSE(model.IsKnockBack());
  EXPECT_EQ(knight->Velocity().x, 0);
  EXPECT_EQ(model.KnockbackDuration, 0);
}

TEST_F(UnitTasksTest, TheMeleeLungeGoesHalfWayAndBackFiringOneAttackAtTheTurn) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  UnitMonster* grunt = Monster("Monster_80001", {0, 2});
  knight->Target = grunt;
  auto graph = Leaf(*knight, R"({"task": "UnitAnimationAction", "params": {"animationName": "Attack",)"
                             R"( "isAttackMotion": true, "isSpeedControl": true}})");
  float maxY = -2;
  float took = 0;
  // The loop is written out here instead of calling Until because the turning point has to be
  // caught frame by frame; afterwards the knight is back where it began.
  while (graph->running() && took < 3) {
    graph->Tick();
    Frames(1);
    took += 0.02f;
    maxY = std::max(maxY, knight->position().y);
  }
  EXPECT_NEAR(took, 0.6f, 0.05f) << "the melee clip's length";
  // The knight starts at y -2 and the monster stands at 2, so half way is 0.
  EXPECT_NEAR(maxY, 0, 0.05f) << "half of the 4 units";
  EXPECT_NEAR(knight->position().y, -2, 0.05f);
  // One attack takes 20 from 100. A second one, say on the way back, would leave 60.
  EXPECT_FLOAT_EQ(grunt->UnitModel()->HP(), 80) << "one attack";
  knight->UnitModel()->AnimationTimeScale = 2;
  // This graph leaves out isAttackMotion, so just the clip's length is measured: 0.6 seconds at
  // double speed is 0.3.
  graph = Leaf(*knight, R"({"task": "UnitAnimationAction", "params": {"animationName": "Attack", "isSpeedControl": true}})");
  EXPECT_NEAR(Until(*graph), 0.3f, 0.05f) << "twice the speed, half the time";
}

TEST_F(UnitTasksTest, AParalysedAttackerStartsNoLungeAndItsAnimationEndsAtOnce) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  UnitMonster* grunt = Monster("Monster_80001", {0, 2});
  knight->Target = grunt;
  // At a time scale of 0 a clip makes no progress, so a graph waiting for its end would run into
  // the limit of Until. It has to finish within two ticks instead.
  knight->UnitModel()->AnimationTimeScale = 0;
  auto graph = Leaf(*knight, R"({"task": "UnitAnimationAction", "params": {"animationName": "Attack",)"
                             R"( "isAttackMotion": true, "isSpeedControl": true}})");
  EXPECT_LE(Until(*graph), 0.04f);
  EXPECT_FALSE(knight->UnitModel()->attackMotionData->IsRunning());
  EXPECT_NEAR(knight->position().y, -2, 1e-3);
}

TEST_F(UnitTasksTest, KnockbackInterruptsMeleeAndNormalMotionsButNotAJump) {
  UnitMonster* grunt = Monster("Monster_80001", {0, 2});
  struct Case {
    const char* card;
    bool knocked;
  };
  // No attack is started before the shove, so it is the card's kind of motion that decides, even
  // at rest. The card without a motion type resists just as the jumping one does.
  for (const Case& c : {Case{"Card_70001", true}, Case{"Card_70005", true}, Case{"Card_70011", false},
                        Case{"Card_70012", false}}) {
    UnitCharacter* unit = Character(c.card, {0, 0});
    // The shove carries the monster's own stats, and the monster is also passed as the shooter
    // below, so the knocked unit can take it as its target.
    AffectData shove(grunt, "Action_Shove", grunt->UnitModel()->GetActorData()->Ability, eStatType::Atk);
    unit->OnAffect(grunt->transform(), shove);
    EXPECT_EQ(unit->UnitModel()->IsKnockBack(), c.knocked) << c.card;
    if (c.knocked) {
      EXPECT_EQ(unit->Target.Get(), grunt);
      // The monster stands above the unit, so the push goes down the y axis. A power of 5 gives a
      // speed near -5, and the bound leaves a little room.
      EXPECT_LT(unit->Velocity().y, -4.9f);
    }
    // The next card is placed on the same spot, so this unit has to be gone first.
    unit->OnExit();
  }
}

TEST_F(UnitTasksTest, AGraphWithAnUnknownTaskFailsNamingItsFileAndNodeAndTheUnitStands) {
  std::string bad = GraphRunner::ParseError(
      "broken", R"({"root": {"type": "Sequence", "children": [{"task": "MoveSlideAction"}, {"task": "Teleport"}]}})");
  EXPECT_NE(bad.find("broken"), std::string::npos) << bad;
  // Children are counted from 0, so the index points at the unknown Teleport and not at the valid
  // leaf before it.
  EXPECT_NE(bad.find("children[1]"), std::string::npos) << bad;
  // A variable that the graph does not declare is an error when the file is parsed, not when the
  // leaf first runs.
  EXPECT_FALSE(GraphRunner::ParseError(
                   "unbound", R"({"root": {"task": "TimeoutCondition", "params": {"currentTime": {"var": "nowhere"}}}})")
                   .empty());
  // A parameter the leaf does not know is refused too, even though the one beside it is valid, so
  // a misspelt name can't slip through unnoticed.
  EXPECT_FALSE(GraphRunner::ParseError(
                   "param", R"({"root": {"task": "UnitEventAction", "params": {"eventName": "OnUnitDie", "colour": 3}}})")
                   .empty());
  // An empty text means that the graph loaded, so comparing with it prints the error itself when
  // one of them breaks.
  for (const char* shipped : {"character", "monster", "turret"})
    EXPECT_EQ(GraphRunner::ShippedError(shipped), "") << shipped;
  EXPECT_NE(GraphRunner::ShippedError("no_such_graph"), "");
}

}  // namespace
}  // namespace qm::testing
