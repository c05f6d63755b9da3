// The moving unit and its model: slide starts and speeds, pushes, attacks
// in reach, target choice, health steps and the durable actions it keeps.
#include "battle/units/game_unit.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app/game_manager.h"
#include "battle/units/sling_data.h"
#include "battle_fixture.h"
#include "foundation/event_message.h"

namespace qm::testing {
namespace {

// Adds durable actions that end on different events, and a way to hand a unit an event by name.
class GameUnitTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    // Two actions that repeat until the slide ends, one until death.
    for (const char* key : {"Action_TrailA", "Action_TrailB"})
      asset.Row(key, "Action",
                R"("action_type": "Melee", "invoke_type": "Durability", "hit_type": "Area", "target_mask": 4,)"
                R"( "duration_type": "SlingEnd", "target_apply_type": "Attack")");
    // Same kind of action as the two trails but bound to death, so it has to outlive the end of a
    // slide.
    asset.Row("Action_Aura", "Action",
              R"("action_type": "Melee", "invoke_type": "Durability", "hit_type": "Area", "target_mask": 4,)"
              R"( "duration_type": "Dead", "target_apply_type": "Attack")");
  }
  // Hands the message to this one unit directly, without a broadcast, so no other listener reacts.
  // The handle keeps the message alive for the call.
  void Say(GameUnit& unit, const std::string& name) {
    MessageHandle msg = EventMessageManager::CreateMessage(name);
    unit.OnEvent(*msg, true);
  }
};

TEST_F(GameUnitTest, ASlideLastsAQuarterSecondPlusThePullOverTheSlideSpeed) {
  UnitCharacter* knight = Character("Card_70001", {0, -4});
  struct Case {
    Vector3 pull;
    float duration;
  };
  // Duration is 0.25 + length / speed, with a slide speed of 10: a pull of 3 gives 0.25 + 0.3 =
  // 0.55, and (4, 3) with length 5 gives 0.75. A pull of zero still slides for 0.25 s.
  for (const Case& c : {Case{{0, 0, 0}, 0.25f}, Case{{0, -3, 0}, 0.55f}, Case{{4, 3, 0}, 0.75f}}) {
    knight->SetSlingVelocity(c.pull);
    EXPECT_FLOAT_EQ(knight->UnitModel()->SlingMoveDuration, c.duration);
  }
  // Left over from the last case: (4, 3) divided by its length 5 and reversed is (-0.8, -0.6).
  EXPECT_FLOAT_EQ(knight->UnitModel()->SlingDirection.x, -0.8f) << "towards the aim, opposite the pull";
  EXPECT_FLOAT_EQ(knight->UnitModel()->SlingDirection.y, -0.6f);
  // Monster rows carry no slide stats: the model's fallback speed of 15.
  UnitMonster* grunt = Monster("Monster_80001", {0, 3});
  // 0.25 + 1.5 / 15 = 0.35. A speed of zero would make this division infinite, which is why the
  // model needs a fallback.
  grunt->SetSlingVelocity({1.5f, 0, 0});
  EXPECT_FLOAT_EQ(grunt->UnitModel()->SlingMoveDuration, 0.35f);
  EXPECT_TRUE(std::isfinite(grunt->UnitModel()->SlingDirection.x));
}

TEST_F(GameUnitTest, TheSlideSpeedFollowsTheCurveOverTheLastDecelerationSeconds) {
  GameObject& holder = engine.world().CreateObject("GameManager");
  GameManager& manager = holder.AddComponent<GameManager>();
  // Falls from 1 to 0.5 and not to 0, so a speed of 0 in the cases below cannot come from the
  // curve. It comes from the slide being over.
  manager.SlingCurve = AnimationCurve::Linear(0, 1, 1, 0.5f);
  UnitMonster* grunt = Monster("Monster_80001", {0, 3});
  GameUnitModel& model = *grunt->UnitModel();
  struct Case {
    float left, override, speed;
  };
  // With 2 s left the unit moves at the full 15. With 0.25 s left it is halfway along the curve,
  // at 0.75: 15 * 0.75 = 11.25, or 20 * 0.75 = 15 with an override of 20. At 0 or less the speed
  // is 0 whatever the override, and an override of 0 means the unit's own speed.
  for (const Case& c : {Case{2, 0, 15}, Case{0.25f, 0, 11.25f}, Case{0.25f, 20, 15}, Case{0, 20, 0}, Case{-1, 0, 0}}) {
    model.SlingMoveDuration = c.left;
    model.slingMoveSpeed = c.override;
    EXPECT_FLOAT_EQ(model.SlingMoveSpeed(), c.speed) << c.left << " " << c.override;
  }
}

TEST_F(GameUnitTest, AStandingUnitIsPushedBySlidesAndAMonsterStopSlideEndsWhenHit) {
  UnitCharacter* normal = Character("Card_70001", {0, -3});
  UnitCharacter* piercing = Character("Card_70003", {1, -3});
  normal->OnShot();
  piercing->OnShot();
  UnitMonster* grunt = Monster("Monster_80001", {0, 2});
  // A piercing slide pushes at a fixed speed of 20, which it stores as an override in
  // slingMoveSpeed.
  grunt->OnSlideHit(*piercing, {0, 1, 0});
  EXPECT_FLOAT_EQ(grunt->UnitModel()->SlingMoveDuration, 0.2f);
  EXPECT_FLOAT_EQ(grunt->UnitModel()->slingMoveSpeed, 20);
  EXPECT_FLOAT_EQ(grunt->UnitModel()->SlingDirection.y, 1) << "pushed along the slide";
  grunt->OnSlideHit(*normal, {1, 0, 0});
  EXPECT_FLOAT_EQ(grunt->UnitModel()->SlingMoveDuration, 0.2f) << "the tuned push time";
  // A normal hit has to clear the override left by the piercing one. Otherwise the grunt would
  // keep moving at 20 instead of its own speed.
  EXPECT_FLOAT_EQ(grunt->UnitModel()->slingMoveSpeed, 0) << "at its own slide speed";
  grunt->OnSlideHit(*piercing, {0, 1, 0});
  EXPECT_FLOAT_EQ(grunt->UnitModel()->SlingDirection.y, 1);
  // Leaves the push direction at (1, 0), which the last check relies on to see that a launched
  // unit keeps its direction.
  grunt->OnSlideHit(*normal, {1, 0, 0});
  grunt->UnitModel()->slingData->IsShot = true;
  // Plenty of time left, so the negative value after the hit can only come from the hit ending the
  // slide.
  grunt->UnitModel()->SlingMoveDuration = 0.8f;
  // Comes from a direction unlike the stored one. If the unit were pushed, SlingDirection.x would
  // become 0.
  grunt->OnSlideHit(*normal, {0, -1, 0});
  EXPECT_LT(grunt->UnitModel()->SlingMoveDuration, 0) << "a thrown monster's stop slide ends at once";
  EXPECT_FLOAT_EQ(grunt->UnitModel()->SlingDirection.x, 1) << "and a launched unit is not pushed";
}

TEST_F(GameUnitTest, AnAttackReachesTwoUnitsBeyondTheRangeAndAForceTargetNeedsATarget) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  UnitMonster* grunt = Monster("Monster_80001", {0, 1});
  knight->Target = grunt;
  struct Case {
    float y;
    bool hit;
  };
  // The knight stands at y = -2, so the two cases are 8.5 and 3 units away.
  for (const Case& c : {Case{1 + 3 + 2.5f, false}, Case{-2 + 3, true}}) {
    grunt->SetPosition({0, c.y, 0});
    // Any value other than 0 will do. The attack restarts the interval whether or not it hits
    // anyone, so a miss costs the full wait too.
    knight->UnitModel()->AttackIntervalTime = 5;
    float before = grunt->UnitModel()->HP();
    knight->OnAttack(nullptr);
    EXPECT_FLOAT_EQ(knight->UnitModel()->AttackIntervalTime, 0);
    EXPECT_EQ(grunt->UnitModel()->HP() < before, c.hit) << c.y;
  }
  // The grunt still stands where the last attack reached it, 3 units away. The forced target alone
  // does not aim the attack: with no Target set, the knight strikes at its own position.
  knight->Target.Reset();
  float before = grunt->UnitModel()->HP();
  knight->OnAttack(grunt);
  EXPECT_FLOAT_EQ(grunt->UnitModel()->HP(), before) << "aimed at its own feet: nobody there";
}

TEST_F(GameUnitTest, TargetChoiceTakesTheNearestAndClearsWhenNothingIsInSight) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  UnitMonster* far = Monster("Monster_80001", {0, 4});
  UnitMonster* near = Monster("Monster_80001", {2, -2});
  UnitMonster* twin = Monster("Monster_80001", {-2, -2});
  // Distances from the knight: 6 to `far`, 2 to both `near` and `twin`. The tie goes to `near`, so
  // equal distance does not replace a candidate already chosen.
  knight->ReflashTarget(eActionActuationType::Attack);
  EXPECT_EQ(knight->Target.Get(), near) << "of two equally near, the first the query lists";
  // Ghosts are left out of the choice, and the farther unit wins although two others are closer.
  twin->UnitModel()->Ability()->SetStat(eStatType::Ghost, 1, true);
  near->UnitModel()->Ability()->SetStat(eStatType::Ghost, 1, true);
  knight->ReflashTarget(eActionActuationType::Attack);
  EXPECT_EQ(knight->Target.Get(), far);
  // The only candidate left is 6 away and sight is now 1. The old target must be dropped, not kept
  // for want of a better one.
  knight->UnitModel()->Ability()->SetStat(eStatType::Sight, 1, false);
  knight->ReflashTarget(eActionActuationType::Attack);
  EXPECT_EQ(knight->Target.Get(), nullptr);
}

TEST_F(GameUnitTest, HealthClampsExceptTheLifetimeDrain) {
  UnitMonster* grunt = Monster("Monster_80001", {0, 0});
  GameUnitModel& model = *grunt->UnitModel();
  model.OnAddHP(50);
  EXPECT_FLOAT_EQ(model.HP(), 100);
  model.SetHP(1);
  model.Ability()->SetStat(eStatType::BattleTime, 10, true);
  // One call takes the whole BattleTime stat: 1 - 10 = -9, with no stop at zero. Code that reads
  // HP() must therefore be ready for a negative value.
  model.OnLifeTime();
  EXPECT_FLOAT_EQ(model.HP(), -9);
}

TEST_F(GameUnitTest, TheSlideEndStopsEveryActionBoundToItAndDeathTheOnesBoundToDeath) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  auto& stats = knight->UnitModel()->GetActorData()->Ability;
  for (const char* key : {"Action_TrailA", "Action_TrailB", "Action_Aura"}) {
    const TableActionData* row = TableData::GetTableActionData(key);
    ASSERT_NE(row, nullptr);
    // Each durable action enters actionList when it starts, in call order, so the two trails are
    // neighbours and the aura comes last.
    knight->OnAction(row, eStatType::Atk, *knight, knight->position());
  }
  (void)stats;
  ASSERT_EQ(knight->actionList.size(), 3u);
  // Holding a copy of the pointer lets the test read isRunning after the list has let go of the
  // action.
  auto first = knight->actionList[0];
  MessageHandle again =
      EventMessageManager::CreateMessage("OnActionDurability", std::make_shared<EventParam<GameUnitAction*>>(first.get()));
  // Announces an action that is already listed. A second entry would leave one behind after the
  // first is removed.
  knight->OnActionEvent(*again);
  EXPECT_EQ(knight->actionList.size(), 3u) << "listed once";
  // Both trails must go. A loop that erases while it walks the list and then skips the next entry
  // would leave Action_TrailB running.
  Say(*knight, "OnUnitSlingEnd");
  ASSERT_EQ(knight->actionList.size(), 1u);
  EXPECT_FALSE(first->isRunning);
  auto aura = knight->actionList[0];
  EXPECT_TRUE(aura->isRunning);
  Say(*knight, "OnUnitDie");
  // Leaving the list and stopping go together: an action that was only removed would keep
  // isRunning set with nobody left to stop it.
  EXPECT_TRUE(knight->actionList.empty());
  EXPECT_FALSE(aura->isRunning);
}

}  // namespace
}  // namespace qm::testing
